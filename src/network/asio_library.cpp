// Asio's compiled part: with ASIO_SEPARATE_COMPILATION its non-template code is built once,
// here, instead of inline in every file that includes an asio header.
#include <asio/impl/src.hpp>
