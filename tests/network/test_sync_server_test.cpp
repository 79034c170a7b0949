// The stand-in server must behave as the real one does, since later tests
// drive the whole synchronisation against it.
#include "network_fixture.h"

#include "core/services/sync/sync_wire_format.h"
#include "support/fake_clock.h"

#include <QCoroSignal>
#include <QCoroWebSocket>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>

namespace orvane::test {
namespace {

using Json = nlohmann::ordered_json;

// Drives the server from both sides: requests go out through the same http() and auth objects the
// client uses, while server.putRecord, server.record and server.issueSession act on the server
// directly, in the place of a second device. The tests stay ordinary blocking functions, and
// QCoro::waitFor runs the event loop until each coroutine finishes.
class NetworkTestServerTest : public NetworkFixture {
protected:
    // Both arguments are taken by value because the coroutine suspends while fetching the device
    // id; they then live in its own frame instead of referring to the caller's temporaries. A null
    // lastSyncAt asks for the full data. An account must be signed in first, or the request fails
    // with 401.
    QCoro::Task<HttpResult> syncAll(Json lastSyncAt, Json changes)
    {
        const QString id = co_await auth.getDeviceId();
        const std::string deviceId = id.toStdString();
        Json body = Json::object();
        body["lastSyncAt"] = std::move(lastSyncAt);
        // The server passes this id on in its pushes and uses it to leave the sending device out.
        body["deviceId"] = deviceId;
        body["changes"] = std::move(changes);
        co_return co_await http().post(QStringLiteral("/sync/all"), std::move(body));
    }

    // Builds a tag as it looks on the wire. The version is the one the edit is based on: null for
    // a record new to the server, 1 for an edit of the first stored copy. Once another device has
    // moved the record to 2, sending 1 again makes a conflict.
    static Json tag(const std::string& id, const std::string& name, Json version = nullptr)
    {
        Json tag = Json::object();
        tag["id"] = id;
        tag["name"] = name;
        tag["color"] = "#4CAF50";
        tag["icon"] = nullptr;
        tag["order_index"] = 0;
        tag["is_deleted"] = false;
        tag["updated_at"] = "2025-03-07T09:30:00.000";
        tag["version"] = std::move(version);
        return tag;
    }

    // Opens a socket and authenticates it with the given token.
    std::unique_ptr<QWebSocket> openSocket(const QString& token, Json* firstReply)
    {
        auto socket = std::make_unique<QWebSocket>();
        QCoro::waitFor(qCoro(socket.get()).open(server.webSocketUrl(), std::chrono::seconds(5)));
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
        // The braces hold pairs that each start with a string, so the JSON library builds an
        // object from them, not an array of arrays.
        socket->sendTextMessage(QString::fromStdString(Json{{"type", "auth"}, {"token", token.toStdString()}}.dump()));
        // Waiting only after sending loses nothing: the signal is emitted from the event loop,
        // which first runs again inside waitFor. The wait ends after five seconds, and firstReply
        // is written only if a message came.
        const auto reply = QCoro::waitFor(
            qCoro(socket.get(), &QWebSocket::textMessageReceived, std::chrono::seconds(5)));
        if (reply) {
            *firstReply = Json::parse(reply->toStdString());
        }
        // The caller owns the socket and must keep it for as long as it wants to receive pushes.
        return socket;
    }
};

TEST_F(NetworkTestServerTest, SyncAllStoresChangesWithVersionsAndReportsConflicts)
{
    signIn();
    const auto first = QCoro::waitFor(syncAll(nullptr, Json{{"tags", Json::array({tag("t1", "Work")})}}));
    ASSERT_TRUE(first.ok());
    const Json& reply = first.value().data;
    ASSERT_TRUE(reply.at("conflicts").empty());
    ASSERT_EQ(reply.at("data").at("tags").size(), 1u);
    // A record sent without a version is stored as version 1, and the reply returns the stored
    // copy, with the created_at that the request did not contain.
    EXPECT_EQ(reply.at("data").at("tags")[0].at("version"), 1);
    EXPECT_TRUE(reply.at("data").at("tags")[0].at("created_at").is_string());
    EXPECT_TRUE(reply.at("serverTime").is_string());

    // Another device moves the record on to version 2; an edit based on
    // version 1 is then a conflict and is not stored.
    server.putRecord(kEmail, QStringLiteral("tags"), tag("t1", "Home", 1), QStringLiteral("other-device"));
    const auto second = QCoro::waitFor(syncAll(nullptr, Json{{"tags", Json::array({tag("t1", "Office", 1)})}}));
    ASSERT_TRUE(second.ok());
    const Json& conflicts = second.value().data.at("conflicts");
    ASSERT_EQ(conflicts.size(), 1u);
    // Conflicts name the entity in the singular, "tag", although changes are grouped under "tags".
    // The resolve request below uses the singular form too.
    EXPECT_EQ(conflicts[0].at("type"), "tag");
    EXPECT_EQ(conflicts[0].at("id"), "t1");
    EXPECT_EQ(conflicts[0].at("local").at("name"), "Office");
    EXPECT_EQ(conflicts[0].at("server").at("name"), "Home");
    EXPECT_TRUE(conflicts[0].at("reason").is_string());
    EXPECT_EQ(server.record(kEmail, QStringLiteral("tags"), QStringLiteral("t1"))->at("name"), "Home");

    // Keeping the local version resolves it.
    const auto resolved = QCoro::waitFor(http().post(
        QStringLiteral("/sync/resolve-conflict"),
        Json{{"conflictId", "t1"}, {"entityType", "tag"}, {"resolution", "local"}, {"selectedVersion", conflicts[0].at("local")}}));
    ASSERT_TRUE(resolved.ok());
    // The resolution sends back the whole local record as selectedVersion, and its content
    // replaces "Home".
    EXPECT_EQ(server.record(kEmail, QStringLiteral("tags"), QStringLiteral("t1"))->at("name"), "Office");
}

TEST_F(NetworkTestServerTest, WhatTheServerSendsBackIsReadableByTheClient)
{
    signIn();
    WireActivity activity;
    activity.activity.id = QStringLiteral("a1");
    activity.activity.title = QStringLiteral("Run");
    activity.activity.createdAt = QDateTime::currentDateTime();
    WireKnowledgeItem item;
    item.item.id = QStringLiteral("k1");
    item.item.title = QStringLiteral("Notes");
    // From here on this local variable hides the fixture's tag() helper, so the test builds its
    // records with the client's own types.
    WireTag tag;
    tag.tag.id = QStringLiteral("t1");
    tag.tag.name = QStringLiteral("Work");
    tag.tag.color = 0xFF4CAF50;
    SyncChanges changes;
    changes.activities.push_back(SyncWireFormat::activityToJson(activity));
    changes.knowledge.push_back(SyncWireFormat::knowledgeItemToJson(item));
    changes.tags.push_back(SyncWireFormat::tagToJson(tag));

    const auto result = QCoro::waitFor(http().post(
        QStringLiteral("/sync/all"),
        SyncWireFormat::syncAllRequest(std::nullopt, QCoro::waitFor(auth.getDeviceId()), changes)));
    ASSERT_TRUE(result.ok());
    const auto reply = SyncWireFormat::readSyncAllReply(result.value().data);
    ASSERT_TRUE(reply.ok());
    ASSERT_TRUE(reply.value().data.has_value());
    ASSERT_TRUE(reply.value().serverTime.has_value());
    const Json& data = *reply.value().data;

    const auto backActivity = SyncWireFormat::activityFromJson(data.at("activities").at(0));
    ASSERT_TRUE(backActivity.ok()) << backActivity.error().toString().toStdString();
    EXPECT_EQ(backActivity.value().version, 1);
    const auto backItem = SyncWireFormat::knowledgeItemFromJson(data.at("knowledge").at(0));
    ASSERT_TRUE(backItem.ok()) << backItem.error().toString().toStdString();
    const test::FakeClock clock;
    const auto backTag = SyncWireFormat::tagFromJson(data.at("tags").at(0), clock);
    ASSERT_TRUE(backTag.ok()) << backTag.error().toString().toStdString();
    // The whole 32-bit value must survive the trip, including the leading FF that the "#4CAF50"
    // form in tag() lacks.
    EXPECT_EQ(backTag.value().tag.color, 0xFF4CAF50);
    EXPECT_EQ(backTag.value().version, 1);

    // A pull with a time after the change gets nothing back.
    const auto later = QCoro::waitFor(http().post(
        QStringLiteral("/sync/all"),
        SyncWireFormat::syncAllRequest(QDateTime::currentDateTime().addSecs(1), QStringLiteral("d"), SyncChanges{})));
    ASSERT_TRUE(later.ok());
    // The time sent is one second ahead of now, so the activity stored above counts as older and
    // is left out.
    EXPECT_TRUE(later.value().data.at("data").at("activities").empty());
}

TEST_F(NetworkTestServerTest, SyncAllNeedsAToken)
{
    // No signIn() comes first, so there is no session for the request to use.
    const auto result = QCoro::waitFor(syncAll(nullptr, Json::object()));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().statusCode(), 401);
}

TEST_F(NetworkTestServerTest, WebSocketAuthenticatesAnswersPingAndPushesToOtherDevices)
{
    signIn();
    // A second session for the same account, made on the server itself, so the token in storage
    // still belongs to this device.
    const auto other = server.issueSession(kEmail, QStringLiteral("other-device"));

    Json reply;
    auto mine = openSocket(*storage.value(SecureStorage::kAccessToken), &reply);
    EXPECT_EQ(reply.at("type"), "auth_success");
    auto theirs = openSocket(other.accessToken, &reply);
    EXPECT_EQ(reply.at("type"), "auth_success");
    // A token the server does not know still gets an answer, not just silence.
    auto stranger = openSocket(QStringLiteral("bogus"), &reply);
    EXPECT_EQ(reply.at("type"), "auth_error");

    mine->sendTextMessage(QStringLiteral(R"({"type":"ping"})"));
    auto pong = QCoro::waitFor(qCoro(mine.get(), &QWebSocket::textMessageReceived, std::chrono::seconds(5)));
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(Json::parse(pong->toStdString()).at("type"), "pong");

    // A change from this device reaches the other device only.
    QStringList theirInbox;
    QStringList myInbox;
    // Connected only after the auth replies and the pong have been read, so index 0 of each inbox
    // is the first push.
    QObject::connect(theirs.get(), &QWebSocket::textMessageReceived,
                     [&theirInbox](const QString& message) { theirInbox.append(message); });
    QObject::connect(mine.get(), &QWebSocket::textMessageReceived,
                     [&myInbox](const QString& message) { myInbox.append(message); });
    // A push can arrive while waitFor is still running the event loop for the sync request, before
    // a wait on the signal could begin. The inboxes catch it whenever it comes. The count is a
    // running total, so the first push waits for 1 and the second for 2; the result is false after
    // five seconds.
    auto waitForMessages = [](const QStringList& inbox, int count) {
        QElapsedTimer clock;
        clock.start();
        while (inbox.size() < count && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return inbox.size() >= count;
    };

    ASSERT_TRUE(QCoro::waitFor(syncAll(nullptr, Json{{"tags", Json::array({tag("t9", "Pushed")})}})).ok());
    ASSERT_TRUE(waitForMessages(theirInbox, 1));
    const Json update = Json::parse(theirInbox.at(0).toStdString());
    EXPECT_EQ(update.at("type"), "data_update");
    // The update names the device that made the change, not the one receiving it.
    EXPECT_EQ(update.at("deviceId"), QCoro::waitFor(auth.getDeviceId()).toStdString());
    EXPECT_EQ(update.at("data").at("tags")[0].at("name"), "Pushed");

    // The notice form.
    server.setPush(TestSyncServer::Push::SyncRequired);
    ASSERT_TRUE(QCoro::waitFor(syncAll(nullptr, Json{{"tags", Json::array({tag("t9", "Again")})}})).ok());
    ASSERT_TRUE(waitForMessages(theirInbox, 2));
    EXPECT_EQ(Json::parse(theirInbox.at(1).toStdString()).at("type"), "sync_required");
    // Checked last, when both pushes have reached the other socket and a stray copy has had time
    // to turn up here.
    EXPECT_TRUE(myInbox.isEmpty());
}

// The program reaches both services through one address, and a device
// that has just registered must not hear its own changes pushed back.
TEST_F(NetworkTestServerTest, RegisteredDeviceSharesTheRestPortAndHearsOnlyOtherDevices)
{
    EXPECT_EQ(server.webSocketUrl().port(), server.url().port());
    const QString email = QStringLiteral("new@example.org");
    const auto registered = QCoro::waitFor(auth.registerUser(email, QStringLiteral("New"), kPassword));
    ASSERT_TRUE(registered.ok()) << registered.error().toString().toStdString();

    Json reply;
    // Registering alone leaves an access token in storage; no separate sign-in is needed.
    auto mine = openSocket(*storage.value(SecureStorage::kAccessToken), &reply);
    ASSERT_EQ(reply.at("type"), "auth_success");
    ASSERT_TRUE(QCoro::waitFor(syncAll(nullptr, Json{{"tags", Json::array({tag("t1", "Mine")})}})).ok());
    // A change from elsewhere follows on the same socket; if this device's
    // own change had been pushed to it, that would have come first.
    server.putRecord(email, QStringLiteral("tags"), tag("t2", "Theirs"), QStringLiteral("other-device"));
    const auto pushed = QCoro::waitFor(qCoro(mine.get(), &QWebSocket::textMessageReceived, std::chrono::seconds(5)));
    ASSERT_TRUE(pushed.has_value());
    // The two tags differ in name so that the first message received shows whose change it
    // carries.
    EXPECT_EQ(Json::parse(pushed->toStdString()).at("data").at("tags")[0].at("name"), "Theirs");
}

} // namespace
} // namespace orvane::test
