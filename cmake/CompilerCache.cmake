# What was compiled before comes from ccache where it is installed, unless
# a launcher was named already (CMAKE_CXX_COMPILER_LAUNCHER on the command
# line or in the environment; empty for none); where it is not installed,
# the compiler runs alone.
find_program(KWEL_CCACHE ccache)
if(KWEL_CCACHE AND NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KWEL_CCACHE}")
endif()
