// Asio's compiled TLS part, for the content service: the network library builds Asio with
// ASIO_SEPARATE_COMPILATION, which leaves the non-template TLS code to be built once here.
#include <asio/ssl/impl/src.hpp>
