// Asio's compiled TLS part, which separate compilation leaves out of the network library's
// asio_library.cpp (the client itself speaks no TLS through asio).
#include <asio/ssl/impl/src.hpp>
