#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: prm-cli eval|check|calc ...\n");
        return 2;
    }
    (void)argv;
    std::fprintf(stderr, "usage: prm-cli eval|check|calc ...\n");
    return 2;
}
