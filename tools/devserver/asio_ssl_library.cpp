// Asio's compiled TLS part, built once for the content service (the network library builds the
// rest of Asio's compiled code).
#include <asio/ssl/impl/src.hpp>
