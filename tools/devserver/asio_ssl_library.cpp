// Asio's compiled TLS part, for the content service: the network library builds Asio's core once
// (ASIO_SEPARATE_COMPILATION), and its TLS code is built here, next to the only user.
#include <asio/ssl/impl/src.hpp>
