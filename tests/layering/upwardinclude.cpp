// Includes one header of another library, named by ZENTREL_PROBE_HEADER. Built with the library that
// holds the header it compiles; built as a part of a library that may not see it, it must not.
#include ZENTREL_PROBE_HEADER

int zentrelLayeringProbe() {
    return 0;
}
