// The reader's entry point. Everything it does is in the libraries; the window system's part
// starts in the platform layer.

#include "platform/reader_main.h"

int main(int argc, char** argv) {
    return RunReader(argc, argv);
}
