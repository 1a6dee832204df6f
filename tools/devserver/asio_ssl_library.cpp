// Asio's compiled SSL part (ASIO_SEPARATE_COMPILATION builds it once, here): the dev server is
// the one program that speaks TLS through asio, so it lives with the OpenSSL users.
#include <asio/ssl/impl/src.hpp>
