// The yardstick of prm-cli's start: a bare C++ program that prints one line.
#include <iostream>

int main()
{
    std::cout << "2\n";
    return 0;
}
