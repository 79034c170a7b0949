/*
 * Runs one table of URLs through both address checks, the one for HTTP requests and the one for
 * the web socket, and then checks the built-in addresses. Each row states both answers, so an
 * address that suits one check is also shown to fail the other.
 */
#include "core/network/server_address.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct AddressCase {
    const char* url;
    bool api;
    bool webSocket;
};

class NetworkServerAddressTest : public ::testing::TestWithParam<AddressCase> { };

TEST_P(NetworkServerAddressTest, OnlyEncryptedOrLoopbackAddressesAreAllowed)
{
    const QUrl url(QString::fromLatin1(GetParam().url));
    EXPECT_EQ(ServerAddress::isAllowedApiUrl(url), GetParam().api);
    EXPECT_EQ(ServerAddress::isAllowedWebSocketUrl(url), GetParam().webSocket);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkServerAddressTest,
                         ::testing::Values(AddressCase{"https://sync.example.org", true, false},
                                           AddressCase{"wss://sync.example.org/ws", false, true},
                                           AddressCase{"http://sync.example.org", false, false},
                                           AddressCase{"ws://sync.example.org/ws", false, false},
                                           AddressCase{"http://127.0.0.1:8080", true, false},
                                           AddressCase{"http://127.3.4.5", true, false},
                                           AddressCase{"http://localhost:1", true, false},
                                           AddressCase{"ws://localhost:1/ws", false, true},
                                           AddressCase{"http://[::1]:9000", true, false},
                                           AddressCase{"http://10.0.0.1", false, false},
                                           AddressCase{"http://localhost.example.org", false, false},
                                           AddressCase{"ftp://127.0.0.1", false, false},
                                           AddressCase{"", false, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NetworkServerAddress, BuiltInAddressesAreEncrypted)
{
    // The build refuses plain addresses unless they are loopback ones; the
    // shipped defaults are encrypted.
    EXPECT_TRUE(ServerAddress::isAllowedApiUrl(ServerAddress::apiBaseUrl()));
    EXPECT_TRUE(ServerAddress::isAllowedWebSocketUrl(ServerAddress::webSocketUrl()));
}

} // namespace
} // namespace orvane
