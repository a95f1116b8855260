// linkage-demo: the desktop teaching demonstration.
#include "Application.h"

int main(int argc, char** argv) { return linkage::ui::RunDemo(argc, argv); }
