// Keeps the window library non-empty until the first window lands.
namespace prm::gui {
int placeholder() { return 0; }
}
