// Quivo: starts in the current folder, which is the data folder.
#include <cstdio>

int main() {
    std::printf("Quivo 5.01.239\n");
    return 0;
}
