// The pre-entry link on loopback against a server register of 100,000 persons: a search and an add
// round trip, 1,000 persons added with a connection each until the last is in the server's tree,
// and the server's user-interface thread while 1,000 hostile connections are held.

#include "bench/support/BenchRegister.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "platform/ScriptedPrompts.h"
#include "preentry/PreEnteredClientCall.h"
#include "preentry/PreEnteredServerHost.h"
#include "preentry/PreinputListenerThread.h"
#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A multiple of four, so each of the four kinds of connection is opened 250 times.
constexpr int HostileConnections = 1000;

// Runs as one block inside the database, without a round trip for each row. Person 701 gets card
// 701, club 2 and the name "Juoksija701 Matti"; Request() builds the same values from the card
// number, so the two must be changed together.
const char *const FillRegister = R"(
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= 700) DO
  BEGIN
    INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (:i, 'C' || :i, 'Club ' || :i, 'Suomi', 'A');
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 100000) DO
  BEGIN
    INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE, LOANCARD, MAINCARDUSER)
      VALUES (:i, 1 + MOD(:i, 700), :i, 'Juoksija' || :i || ' Matti', 3, 0, 1);
    i = i + 1;
  END
END)";

// The window's side of the server: each person handed over goes into a pre-entered tree.
class TreeHost : public CPreEnteredServerHost
{
public:
    // Each call makes a new handler, which the caller owns.
    std::unique_ptr<CDatabaseHandler> OpenServerRegister() override
    {
        return std::make_unique<CDatabaseHandler>();
    }
    // The insertion takes no lock. The benchmarks look into the tree only after
    // WhileHandlingEvents has returned.
    void OnServerAddPerson(const pb::Person &person) override
    {
        tree.Insert(
            new CBEnnakkoonSyotettyjenSolmu(person.cardcode(), person.personname(), person.clubacronym(),
                                            person.coursename(), person.starttime(), person.loancard(),
                                            person.maincarduser(), person.notime(), person.addedtime()));
    }
    // Empty because the benchmarks send only searches and adds.
    void OnServerModifyPerson(const pb::Person &) override {}

    CBPreinputTree tree;
};

// A register of 100,000 persons in 700 clubs and a listener serving it.
class BenchServer
{
public:
    // The listener is made in the body, when the prompts, the register and the host it refers to
    // already exist. It is given port 0, so clients must ask Port() for the number to connect to.
    BenchServer()
    {
        listener = std::make_unique<CPreinputListenerThread>(0, host);
        listener->Start();
    }

    std::string Port() const { return std::to_string(listener->GetPort()); }

    // The order of the members matters: they are destroyed from last to first, so the listener
    // goes before the host and the register it serves.
    ScriptedPrompts prompts;
    BenchRegister serverRegister{FillRegister};
    TreeHost host;
    std::unique_ptr<CPreinputListenerThread> listener;
};

// Made at the first call and then shared by every benchmark here, so persons added by one stay in
// the tree for the next. For that reason each benchmark numbers its cards from a range of its own:
// 200000, 300000, 400000 and 500000. The callers fetch the port before their loop, which keeps the
// filling of the register out of the time.
BenchServer &Server()
{
    static BenchServer server;
    return server;
}

// The card must be a decimal number, since std::stoi throws on anything else. For cards 1 to
// 100000 the name and club agree with the register: card 701 gives "C2", as 701 % 700 is 1.
std::shared_ptr<pb::Request> Request(pb::Request_RequestType type, const std::string &card)
{
    auto request = std::make_shared<pb::Request>();
    request->set_requesttype(type);
    request->mutable_person()->set_cardcode(card);
    request->mutable_person()->set_personname("Juoksija" + card + " Matti");
    request->mutable_person()->set_clubacronym("C" + std::to_string(1 + std::stoi(card) % 700));
    return request;
}

// The response is dropped, so a benchmark that needs proof of arrival looks for the card in the
// server's tree.
void Exchange(const std::shared_ptr<pb::Request> &request, const std::string &port)
{
    PreEnteredClientCall(request, std::make_shared<pb::Response>(), "127.0.0.1", port).Run();
}

// Runs the client calls on a thread of their own while this thread waits in its event loop and
// handles the server's hand-overs.
template <class Work> void WhileHandlingEvents(Work work)
{
    QEventLoop loop;
    std::thread client([&] {
        work();
        // The quit is queued rather than called directly. If the work ends before exec() has
        // begun, the event still waits for the loop, whereas a direct quit would be lost and the
        // loop would never end. Events of the same priority posted earlier to this thread are
        // delivered before it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The thread uses the loop and the work by reference, so it must have ended before they go out
    // of scope; destroying a thread that was not joined would also end the program.
    client.join();
}

void SearchRoundTrip(benchmark::State &state)
{
    const std::string port = Server().Port();
    int card = 1;
    // The cards run 8, 15, 22 and so on, wrapping within 1 to 100000, so each one is in the
    // register. As 7 shares no factor with 100000, no card comes back until all have been used.
    for (auto _ : state)
        Exchange(Request(pb::Request_RequestType_SEARCH, std::to_string(card++ * 7 % 100000 + 1)), port);
}
BENCHMARK(SearchRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void AddRoundTrip(benchmark::State &state)
{
    const std::string port = Server().Port();
    // Static because the library may call the function several times while it settles the number
    // of iterations; a local counter would add the same cards again. The numbers start above the
    // register's 100000.
    static int card = 200000;
    for (auto _ : state)
        WhileHandlingEvents(
            [&] { Exchange(Request(pb::Request_RequestType_ADD_PREENTERED, std::to_string(card++)), port); });
}
// Real time is needed because the client works on another thread, whose processor time the library
// would not count by default.
BENCHMARK(AddRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThousandAddsUntilTheLastIsInTheTree(benchmark::State &state)
{
    const std::string port = Server().Port();
    static int firstCard = 300000;
    for (auto _ : state) {
        const int first = firstCard;
        // Each iteration takes its own thousand, 300000 to 300999 and then 301000 to 301999, so
        // finding the last card cannot be the result of an earlier iteration.
        firstCard += 1000;
        WhileHandlingEvents([&] {
            for (int card = first; card < first + 1000; ++card)
                Exchange(Request(pb::Request_RequestType_ADD_PREENTERED, std::to_string(card)), port);
        });
        if (!Server().host.tree.FindByText(std::to_string(first + 999)))
            state.SkipWithError("the last person is not in the tree");
    }
}
BENCHMARK(ThousandAddsUntilTheLastIsInTheTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Connections that hold the server: silent, half a header, half a body, or a whole add whose answer
// is never read.
std::vector<int> OpenHostileConnections(unsigned short port)
{
    std::vector<int> sockets;
    const std::string add = Request(pb::Request_RequestType_ADD_PREENTERED, "1")->SerializeAsString();
    for (int index = 0; index < HostileConnections; ++index) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        std::string bytes;
        // The remainder picks the kind: 0 sends nothing, 1 sends two bytes of the four-byte
        // header, 2 sends a message cut in half and 3 a whole one.
        if (index % 4 == 1)
            bytes = std::string(2, '\0');
        else if (index % 4 >= 2) {
            const std::string card = std::to_string(400000 + index);
            std::string body = Request(pb::Request_RequestType_ADD_PREENTERED, card)->SerializeAsString();
            // The header holds the body's length with the high byte first. A body of 300 bytes
            // gives 0, 0, 1, 44. Only the low 16 bits are written, so the body must stay below
            // 65536 bytes.
            bytes =
                std::string{'\0', '\0', static_cast<char>(body.size() >> 8), static_cast<char>(body.size())} +
                body;
            // Half of header and body together: with a body of 40 bytes, 22 of the 44 are sent,
            // which is the whole header and 18 bytes of the body.
            if (index % 4 == 2)
                bytes.resize(bytes.size() / 2);
        }
        ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        sockets.push_back(socket);
    }
    // The sockets are returned open, and the caller must close them.
    return sockets;
}

void UserInterfaceGapWithHostileConnections(benchmark::State &state)
{
    const std::string port = Server().Port();
    static int card = 500000;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(10);
        // restart() returns the time since the previous tick and begins the next measurement. A
        // free thread gives about 10 ms; anything longer is time in which it could not handle its
        // events.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        ticker.start();
        // Filled on the client thread and read here only after the join, so it needs no lock.
        std::vector<int> hostile;
        const std::string realCard = std::to_string(card++);
        WhileHandlingEvents([&] {
            hostile = OpenHostileConnections(Server().listener->GetPort());
            Exchange(Request(pb::Request_RequestType_ADD_PREENTERED, realCard), port);
        });
        ticker.stop();
        // Closed only after the real add has been answered and the ticker stopped, so that the
        // connections are held through the whole measurement.
        for (const int socket : hostile)
            ::close(socket);
        if (!Server().host.tree.FindByText(realCard))
            state.SkipWithError("the real add did not arrive");
        state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    }
}
BENCHMARK(UserInterfaceGapWithHostileConnections)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
