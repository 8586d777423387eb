# Compiler flags of the valgrind build (used as R_MAKEVARS_USER): debug
# information and little optimisation, for exact stacks.
CXXFLAGS = -g -O1 -fno-omit-frame-pointer
CXX17FLAGS = -g -O1 -fno-omit-frame-pointer
