// The update check against local TLS servers on 127.0.0.1 with certificates made here by
// openssl; nothing leaves the loopback range.

#include "integrations/fallback_pin.h"
#include "integrations/update_checker.h"
#include "integrations/update_error.h"
#include "integrations/update_texts.h"
#include "tls_test_server.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

namespace zorvane::integrations {
namespace {

using testing::ServerIdentity;
using testing::TlsTestServer;

// Certificates for the tests:
//  - root A (trusted by the client) signs the domain server's leaf;
//  - root B (not trusted) signs the fallback server's leaf, and the fallback server sends both,
//    so ordinary verification fails on root B alone;
//  - a second leaf signed by root B stands for an impostor that holds root B's public certificate
//    but not the pinned leaf's key;
//  - a self-signed leaf nobody trusts.
class TestCertificates {
 public:
  TestCertificates() {
    ok_ = dir_.isValid() && _makeRoot("rootA") && _makeRoot("rootB") &&
          _makeLeaf("leafA", "rootA") && _makeLeaf("leafB", "rootB") &&
          _makeLeaf("impostor", "rootB") && _makeSelfSigned("selfSigned") &&
          _makeLeaf("elsewhere", "rootA", "127.0.0.2");
  }

  bool ok() const { return ok_; }
  QString log() const { return log_; }

  // Reads the PEM file written in the temporary directory and returns a null certificate when the
  // file holds none.
  QSslCertificate certificate(const QString& name) const {
    const QList<QSslCertificate> list = QSslCertificate::fromPath(_path(name + ".pem"));
    return list.isEmpty() ? QSslCertificate() : list.front();
  }
  // Keys are read as EC because _ecKey gives every generated key a P-256 curve.
  QSslKey key(const QString& name) const {
    QFile file(_path(name + ".key"));
    file.open(QIODevice::ReadOnly);
    return QSslKey(file.readAll(), QSsl::Ec);
  }
  // The leaf always comes first in the chain. A non-empty root is appended after it, so the server
  // sends leaf then root, as the fallback does with root B.
  ServerIdentity identity(const QString& leaf, const QString& root = QString()) const {
    ServerIdentity identity{{certificate(leaf)}, key(leaf)};
    if (!root.isEmpty()) {
      identity.chain.append(certificate(root));
    }
    return identity;
  }
  // The SHA-1 digest as uppercase hex, the 40-character form that BuiltInSettingsAreWellFormed
  // expects of both pin fields.
  static QString fingerprint(const QSslCertificate& certificate) {
    return _hexFromBytes(certificate.digest(QCryptographicHash::Sha1));
  }

 private:
  QString _path(const QString& name) const { return dir_.filePath(name); }

  // The working directory is the temporary directory, so the relative file names in the arguments
  // land there. Success needs the process to finish within 30 s, exit normally and return code 0.
  // Stderr is appended to log_ in every case, so SetUp can show it when generation failed.
  bool _run(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral("openssl"), arguments);
    const bool finished = process.waitForFinished(30000);
    log_ += process.readAllStandardError();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  // Arguments shared by every "req" call: a new prime256v1 key, written without a passphrase
  // (-nodes) so key() can read it as is.
  static QStringList _ecKey() {
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
  }

  // A self-signed CA valid for 3 days. CA:TRUE and keyCertSign let it sign the leaves made by
  // _makeLeaf.
  bool _makeRoot(const QString& name) {
    return _run(QStringList{"req", "-x509"} + _ecKey() +
                QStringList{"-keyout", name + ".key", "-out", name + ".pem", "-days", "3", "-subj",
                            "/CN=Zorvane Test " + name, "-addext",
                            "basicConstraints=critical,CA:TRUE", "-addext",
                            "keyUsage=critical,keyCertSign,cRLSign"});
  }

  // Two openssl runs: a CSR with a new key, then signing that CSR with the root's key. The
  // extension file puts the IP into subjectAltName, which is what a check against an IP host
  // matches, and marks the certificate as a non-CA server certificate. -CAcreateserial creates the
  // root's serial file on first use.
  bool _makeLeaf(const QString& name, const QString& root, const QString& ip = "127.0.0.1") {
    QFile extensions(_path(name + ".ext"));
    extensions.open(QIODevice::WriteOnly);
    extensions.write(
        "subjectAltName=IP:" + ip.toLatin1() + "\nbasicConstraints=CA:FALSE\n"
        "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    return _run(QStringList{"req"} + _ecKey() +
                QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj",
                            "/CN=" + ip}) &&
           _run({"x509", "-req", "-in", name + ".csr", "-CA", root + ".pem", "-CAkey",
                 root + ".key", "-CAcreateserial", "-out", name + ".pem", "-days", "3", "-extfile",
                 name + ".ext"});
  }

  // An end certificate with the right IP in subjectAltName but signed by its own key, so no root
  // given to the client vouches for it.
  bool _makeSelfSigned(const QString& name) {
    return _run(QStringList{"req", "-x509"} + _ecKey() +
                QStringList{"-keyout", name + ".key", "-out", name + ".pem", "-days", "3", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  }

  // Every generated file lives here and goes away with the object in TearDownTestSuite.
  QTemporaryDir dir_;
  bool ok_ = false;
  QString log_;
};

using Outcome = std::variant<QString, std::string>;  // result text, or the error's text

// Certificates are made once per suite, while SetUp gives each test new domain and fallback
// servers.
class UpdateCheckTest : public ::testing::Test {
 protected:
  // The suite owns this raw pointer until TearDownTestSuite deletes it.
  static void SetUpTestSuite() { certificates_ = new TestCertificates; }
  static void TearDownTestSuite() {
    delete certificates_;
    certificates_ = nullptr;
  }

  // Asserting ok() first turns a failed openssl run into one failure that carries its stderr. The
  // domain sends leaf A alone, which verifies through extraTrustedRoots. The fallback sends leaf B
  // plus root B, which no trusted root covers. Tests that call SetUp again get new servers on new
  // ports, with counters and modes starting fresh.
  void SetUp() override {
    ASSERT_TRUE(certificates_->ok()) << certificates_->log().toStdString();
    domain_ =
        std::make_unique<TlsTestServer>(QList<ServerIdentity>{certificates_->identity("leafA")});
    fallback_ = std::make_unique<TlsTestServer>(
        QList<ServerIdentity>{certificates_->identity("leafB", "rootB")});
    ASSERT_TRUE(domain_->start());
    ASSERT_TRUE(fallback_->start());
  }

  // The domain and the fallback are both 127.0.0.1, told apart by their ports.
  UpdateEndpoints endpoints(quint16 domainPort = 0) const {
    // A nonzero domainPort replaces the domain server's port, so a case can point the domain at a
    // refused port or at another server. peerPin is leaf B's fingerprint and clientPin is root
    // B's. Only root A is added as trusted.
    UpdateEndpoints endpoints;
    endpoints.serviceDomain = QStringLiteral("127.0.0.1");
    endpoints.servicePort = domainPort != 0 ? domainPort : domain_->serverPort();
    endpoints.fallbackBaseUrl = QStringLiteral("https://127.0.0.1:%1").arg(fallback_->serverPort());
    endpoints.peerPin = TestCertificates::fingerprint(certificates_->certificate("leafB"));
    endpoints.clientPin = TestCertificates::fingerprint(certificates_->certificate("rootB"));
    endpoints.extraTrustedRoots = {certificates_->certificate("rootA")};
    return endpoints;
  }

  // Runs the check on this thread's event loop, which serves the test servers as well.
  static Outcome check(const UpdateEndpoints& endpoints) {
    // The checker exists only for this call. qWaitFor keeps processing events while it waits,
    // which lets the servers on this same thread accept connections and answer.
    UpdateChecker checker(endpoints);
    QFuture<QString> future = checker._checkForUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    checker.abort();  // a check still running after the bound fails here
    // result() rethrows the exception the check stored, and its what() becomes the error side of
    // Outcome.
    try {
      return future.result();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
  }

  // Records a failure rather than aborting the test, so loops over cases keep going. The empty
  // QString returned then fails the caller's comparison as well.
  static QString resultText(const Outcome& outcome) {
    if (const auto* error = std::get_if<std::string>(&outcome)) {
      ADD_FAILURE() << "check failed: " << *error;
      return {};
    }
    return std::get<QString>(outcome);
  }
  // Mirror of resultText: a success here is recorded as a failure, and an empty string is
  // returned.
  static std::string errorText(const Outcome& outcome) {
    if (const auto* text = std::get_if<QString>(&outcome)) {
      ADD_FAILURE() << "check succeeded: " << text->toStdString();
      return {};
    }
    return std::get<std::string>(outcome);
  }

  // Inline static, so the class definition alone defines it.
  static inline TestCertificates* certificates_ = nullptr;
  std::unique_ptr<TlsTestServer> domain_;
  std::unique_ptr<TlsTestServer> fallback_;
};

// Trace of the expected line: 1536 bytes is 1536/1024 = 1.50 KB. The hash is cut to its first 12
// characters plus "...". The notes come last, and " · " joins the parts. Zero fallback connections
// shows that a working domain leaves the fallback untouched, pre-check included.
TEST_F(UpdateCheckTest, DomainAnswersAndFallbackIsNotAsked) {
  domain_->respondWith(200, R"({"version":"0.4.0","download_url":"https://dl.test/z.dmg",
    "download_sha256":"abcdef0123456789","download_size_bytes":1536,"notes":"修复若干问题"})");
  fallback_->respondWith(200, R"({"version":"9.9.9"})");

  // "0.4.0" ranks above the running version (VersionComparison gives it 1), so the text announces
  // a new version.
  EXPECT_EQ(
      resultText(check(endpoints())),
      "发现新版本 0.4.0 · https://dl.test/z.dmg · 1.50 KB · SHA256 abcdef012345... · 修复若干问题");
  EXPECT_EQ(domain_->requests(), 1);
  EXPECT_TRUE(domain_->lastRequestHead().startsWith("GET /update/manifest HTTP/1.1\r\n"));
  EXPECT_EQ(fallback_->connections(), 0);
}

// The same manifest under each framing the test server offers must give the same line.
TEST_F(UpdateCheckTest, EveryWayOfEndingTheBodyIsRead) {
  const QByteArray manifest = R"({"version":"0.4.0","notes":"分块传输也能读"})";
  struct Case {
    const char* name;
    TlsTestServer::Framing framing;
  };
  const Case cases[] = {
      {"Content-Length", TlsTestServer::Framing::contentLength},
      {"chunked with extensions and a trailer", TlsTestServer::Framing::chunked},
      {"until the connection closes", TlsTestServer::Framing::untilClose},
      {"after 100 Continue, LF line ends, a folded field", TlsTestServer::Framing::afterContinue},
  };
  // The domain server is reused across cases; only its framing and response change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    domain_->setFraming(c.framing);
    domain_->respondWith(200, manifest);
    EXPECT_EQ(resultText(check(endpoints())), "发现新版本 0.4.0 · 分块传输也能读");
  }
  EXPECT_EQ(fallback_->connections(), 0);
}

TEST_F(UpdateCheckTest, PinnedFallbackAnswersWhenTheDomainFails) {
  struct Case {
    const char* name;
    std::function<quint16(TlsTestServer&)> breakDomain;  // gives the domain port to use
  };
  const Case cases[] = {
      {"status 500",
       [](TlsTestServer& server) {
         server.respondWith(500, "boom");
         return server.serverPort();
       }},
      {"connection refused", [](TlsTestServer&) { return testing::refusedLoopbackPort(); }},
      {"certificate nobody trusts", [](TlsTestServer&) { return quint16(0); }},
      {"invalid JSON",
       [](TlsTestServer& server) {
         server.respondWith(200, "{not json");
         return server.serverPort();
       }},
  };
  // SetUp replaces both servers, so each case starts at zero connections and zero requests. The
  // unique_ptr assignment drops the previous servers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    quint16 port = c.breakDomain(*domain_);
    // A port of 0 selects the untrusted case. The new domain server presents the self-signed leaf
    // and would answer 9.0, so an up-to-date 0.3.0 result proves the answer came from the
    // fallback.
    if (port == 0) {
      domain_ = std::make_unique<TlsTestServer>(
          QList<ServerIdentity>{certificates_->identity("selfSigned")});
      ASSERT_TRUE(domain_->start());
      domain_->respondWith(200, R"({"version":"9.0"})");
      port = domain_->serverPort();
    }
    fallback_->respondWith(200, R"({"version":"0.3","notes":"备用线路"})");

    // "0.3" ranks equal to the running version, so the up-to-date text is used, naming 0.3.0
    // followed by the notes.
    EXPECT_EQ(resultText(check(endpoints(port))), "当前已是最新版本 0.3.0 · 备用线路");
    // One pre-check connection, then the request itself.
    EXPECT_EQ(fallback_->connections(), 2);
    // Exactly one request reaches the fallback, on the second of its two connections.
    EXPECT_EQ(fallback_->requests(), 1);
    EXPECT_TRUE(fallback_->lastRequestHead().startsWith("GET /update/manifest HTTP/1.1\r\n"));
  }
}

TEST_F(UpdateCheckTest, ReportsTheDomainErrorWhenTheFallbackFails) {
  domain_->respondWith(500, "服务维护中");
  fallback_->respondWith(200, R"({"version":"0.4.0"})");
  // The expected error has the form "HTTP <status>: <first line of body>, uri = <domain manifest
  // URL>", and the fallback's own answer never shows in it.
  const std::string domainError =
      "HTTP 500: 服务维护中, uri = https://127.0.0.1:" + std::to_string(domain_->serverPort()) +
      "/update/manifest";

  {
    SCOPED_TRACE("peer pin does not match");
    UpdateEndpoints wrongPeer = endpoints();
    // Leaf A's fingerprint never matches the leaf B the fallback presents.
    wrongPeer.peerPin = TestCertificates::fingerprint(certificates_->certificate("leafA"));
    EXPECT_EQ(errorText(check(wrongPeer)), domainError);
    EXPECT_EQ(fallback_->requests(), 0);  // the pre-check stopped it
  }
  {
    SCOPED_TRACE("client pin does not match");
    UpdateEndpoints wrongClient = endpoints();
    // Now clientPin holds leaf B's fingerprint instead of root B's, so the two pins are the same
    // value.
    wrongClient.clientPin = wrongClient.peerPin;
    EXPECT_EQ(errorText(check(wrongClient)), domainError);
    EXPECT_EQ(fallback_->requests(), 0);  // the handshake was refused
  }
  {
    SCOPED_TRACE("fallback answers 503");
    // A pinned, reachable fallback that answers with an error still leaves the domain's error as
    // the reported one.
    fallback_->respondWith(503, "down");
    EXPECT_EQ(errorText(check(endpoints())), domainError);
    EXPECT_EQ(fallback_->requests(), 1);
  }
}

TEST_F(UpdateCheckTest, PinBindsTheConnectionThatCarriesTheRequest) {
  // The pre-check sees the pinned leaf, but the next connection presents another leaf under the
  // same (pinned) root: the client must not take it.
  fallback_ = std::make_unique<TlsTestServer>(QList<ServerIdentity>{
      certificates_->identity("leafB", "rootB"), certificates_->identity("impostor", "rootB")});
  // The replacement server takes a new port, and endpoints() reads that port, so the pins are
  // checked against this server.
  ASSERT_TRUE(fallback_->start());
  fallback_->respondWith(200, R"({"version":"7.0"})");
  domain_->respondWith(404, "missing");

  const std::string error = errorText(check(endpoints()));
  // rfind(prefix, 0) == 0 is a starts-with test, used here because only the prefix is fixed.
  EXPECT_EQ(error.rfind("HTTP 404: missing, uri = https://127.0.0.1:", 0), 0u) << error;
  // The second connection, which presented the impostor leaf, carried no request.
  EXPECT_EQ(fallback_->requests(), 0);
}

// None of these has a usable version: the key is missing, the manifest is an array, or the value
// is only spaces. Each one gives the fixed text rather than an error.
TEST_F(UpdateCheckTest, ManifestWithoutVersionIsAResultNotAnError) {
  for (const char* body :
       {R"({"notes":"x","download_url":"u"})", R"(["0.4.0"])", R"({"version":"  "})"}) {
    SCOPED_TRACE(body);
    domain_->respondWith(200, body);
    EXPECT_EQ(resultText(check(endpoints())), "更新清单无 version 字段");
  }
}

TEST_F(UpdateCheckTest, MalformedUtf8FailsTheAttempt) {
  // A 0xff byte inside the string and a lone 0xc3 lead byte are both invalid UTF-8, so both
  // attempts fail. The port check shows that the reported error is the domain's.
  domain_->respondWith(200, QByteArray("{\"version\":\"1.0\xff\"}"));
  fallback_->respondWith(200, QByteArray("\xc3"));
  const std::string error = errorText(check(endpoints()));
  EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
  EXPECT_NE(error.find(std::to_string(domain_->serverPort())), std::string::npos) << error;
}

TEST_F(UpdateCheckTest, AnErrorPageShowsOnlyItsFirstLine) {
  // A proxy's HTML error page: many lines of markup that must not reach a label whole.
  QByteArray page = "  <html><b>Bad Gateway</b>  \r\n<body>";
  for (int i = 0; i < 2000; ++i) page += "<p style='font-size:400px'>x</p>\n";
  page += "</body></html>";
  domain_->respondWith(502, page);
  // The fallback's 300-byte body would also be cut, but it never shows, because the domain's error
  // is the one reported.
  fallback_->respondWith(502, QByteArray(300, 'y'));
  const std::string error = errorText(check(endpoints()));
  EXPECT_EQ(error, "HTTP 502: <html><b>Bad Gateway</b>, uri = https://127.0.0.1:" +
                       std::to_string(domain_->serverPort()) + "/update/manifest");
}

TEST_F(UpdateCheckTest, ManifestsTheHardenedReaderRefusesFailTheAttempt) {
  struct Case {
    const char* name;
    QByteArray body;
  };
  // The explicit length 25 keeps the bytes after the embedded NUL; a plain C string would stop at
  // it.
  const Case cases[] = {
      // Deep enough to exhaust the stack of a recursive copy.
      {"absurd nesting", "{\"a\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}"},
      {"bytes after a NUL", QByteArray("{\"version\":\"9.0\"}\0garbage", 25)},
  };
  // A failing fallback leaves the domain's JSON error as the reported one, with its fixed prefix
  // followed by detail.
  fallback_->respondWith(404, "missing");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    domain_->respondWith(200, c.body);
    const std::string error = errorText(check(endpoints()));
    EXPECT_EQ(error.rfind("更新清单不是有效的 JSON：", 0), 0u) << error;
  }
}

// Lines end at \n or \r\n and are trimmed, and a leading newline gives an empty line. 200 UTF-16
// units are kept as they are, while 201 become 200 plus an ellipsis. With 199 x's, the emoji's
// surrogate pair would straddle the 200-unit cut, so the whole emoji is dropped and the ellipsis
// follows the 199 x's.
TEST(UpdateCheckTexts, ServerTextIsCutToItsFirstLine) {
  struct Case {
    QString text;
    QString expected;
  };
  const QString emoji = QStringLiteral("\U0001F600");
  const Case cases[] = {
      {QStringLiteral("down"), QStringLiteral("down")},
      {QStringLiteral("  first  \nsecond"), QStringLiteral("first")},
      {QStringLiteral("first\r\nsecond"), QStringLiteral("first")},
      {QStringLiteral("\nsecond"), QString()},
      {QString(200, u'x'), QString(200, u'x')},
      {QString(201, u'x'), QString(200, u'x') + QStringLiteral("…")},
      // A character outside the basic plane is kept whole or dropped whole.
      {QString(199, u'x') + emoji + QStringLiteral("tail"), QString(199, u'x') + QStringLiteral("…")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_serverTextLine(c.text), c.expected) << c.text.left(40).toStdString();
  }
}

TEST_F(UpdateCheckTest, TimeLimitsEndAStalledAttempt) {
  fallback_->respondWith(200, R"({"version":"0.3.0"})");
  {
    SCOPED_TRACE("no response head");
    // The domain receives the request, as requests() == 1 shows, but sends nothing more. The 400
    // ms response limit ends that attempt, and the fallback's answer becomes the result.
    domain_->setMode(TlsTestServer::Mode::hangAfterHead);
    UpdateEndpoints quick = endpoints();
    quick.responseTimeout = std::chrono::milliseconds(400);
    EXPECT_EQ(resultText(check(quick)), "当前已是最新版本 0.3.0");
    EXPECT_EQ(domain_->requests(), 1);
  }
  {
    SCOPED_TRACE("no TLS handshake, no fallback either");
    // Neither server completes a handshake, so the 400 ms connect limit ends both attempts, and
    // the reported error begins with the timeout text.
    domain_->setMode(TlsTestServer::Mode::noHandshake);
    fallback_->setMode(TlsTestServer::Mode::noHandshake);
    UpdateEndpoints quick = endpoints();
    quick.connectTimeout = std::chrono::milliseconds(400);
    const std::string error = errorText(check(quick));
    EXPECT_EQ(error.rfind("连接更新服务器超时", 0), 0u) << error;
  }
}

// The cap is 1024 * 1024 bytes, formatted as "1.00 MB" the way ByteCounts shows.
TEST_F(UpdateCheckTest, ManifestBodyIsCappedAtOneMegabyte) {
  // Neither server ever ends its body; the check stops reading at the limit.
  const std::string expected = "更新清单超过 1.00 MB，已停止读取：https://127.0.0.1:" +
                               std::to_string(domain_->serverPort()) + "/update/manifest";
  domain_->setMode(TlsTestServer::Mode::endlessBody);
  fallback_->setMode(TlsTestServer::Mode::endlessBody);
  EXPECT_EQ(errorText(check(endpoints())), expected);
  // The error still names the domain's URL although the fallback failed too.
  EXPECT_EQ(fallback_->requests(), 1);  // the fallback was tried and failed the same way
}

// Resident memory of this program in kilobytes (the test servers run in it too, but write only
// as fast as the client reads).
long _residentKilobytes() {
  // Reads the "VmRSS:   <n> kB" line: mid(6) drops the label, and the first space-separated token
  // is the number. It returns 0 when the file cannot be opened or has no such line.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}

TEST_F(UpdateCheckTest, ResponseHeadIsCappedAt64Kilobytes) {
  // Neither server ever ends its head; the check stops reading at the limit and memory stays
  // near where it was.
  for (const auto mode :
       {TlsTestServer::Mode::endlessHeaders, TlsTestServer::Mode::endlessHeaderLine}) {
    SCOPED_TRACE(mode == TlsTestServer::Mode::endlessHeaders ? "endless header lines"
                                                             : "one endless header line");
    // Each mode gets new servers, so the fallback's request count is checked from zero.
    SetUp();
    domain_->setMode(mode);
    fallback_->setMode(mode);
    const long before = _residentKilobytes();
    long peak = before;
    // The timer runs on the same event loop that check() processes while it waits, so samples are
    // taken during the check every 5 ms.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { peak = std::max(peak, _residentKilobytes()); });
    sampler.start(5);
    const std::string expected = "更新服务器响应头超过 64.0 KB，已停止读取：https://127.0.0.1:" +
                                 std::to_string(domain_->serverPort()) + "/update/manifest";
    EXPECT_EQ(errorText(check(endpoints())), expected);
    sampler.stop();
    // 32 * 1024 kilobytes allows growth of up to 32 MB over the starting figure.
    EXPECT_LT(peak - before, 32 * 1024) << "kilobytes more at the peak";
    EXPECT_EQ(fallback_->requests(), 1);  // the fallback was tried and failed the same way
  }
}

TEST_F(UpdateCheckTest, OneDeadlineEndsTheWholeCheck) {
  // A body that trickles in one byte at a time; the per-phase limits are far beyond anything a
  // busy machine could delay a byte, so only the overall deadline can end the check.
  domain_->setMode(TlsTestServer::Mode::trickle);
  // One byte every 50 ms, against an overall limit of 1.5 s, so the body cannot finish in time.
  domain_->setTrickleIntervalMs(50);
  fallback_->respondWith(200, R"({"version":"0.3.0"})");
  UpdateEndpoints quick = endpoints();
  quick.connectTimeout = std::chrono::minutes(5);
  quick.responseTimeout = std::chrono::minutes(5);
  quick.overallTimeout = std::chrono::milliseconds(1500);
  // 1500 ms is written as seconds with one decimal.
  EXPECT_EQ(errorText(check(quick)), "检查更新超时（1.5 秒）");
  EXPECT_EQ(fallback_->connections(), 0);  // the deadline ends the check, not only the attempt
}

TEST_F(UpdateCheckTest, RedirectsLeavingTheEndpointAreNotFollowed) {
  // Another host (127.0.0.2) whose certificate verifies ordinarily.
  TlsTestServer elsewhere(QList<ServerIdentity>{certificates_->identity("elsewhere")});
  ASSERT_TRUE(elsewhere.start(QHostAddress(QStringLiteral("127.0.0.2"))));
  elsewhere.respondWith(200, R"({"version":"9.9.9","notes":"elsewhere"})");
  const QByteArray away = "https://127.0.0.2:" + QByteArray::number(elsewhere.serverPort()) +
                          "/update/manifest";
  {
    SCOPED_TRACE("domain redirects away: the fallback answers");
    // The domain's redirect to another host counts as a failed attempt, so the fallback's
    // up-to-date answer is the result.
    domain_->redirectOnceTo(away);
    fallback_->respondWith(200, R"({"version":"0.3","notes":"备用线路"})");
    EXPECT_EQ(resultText(check(endpoints())), "当前已是最新版本 0.3.0 · 备用线路");
  }
  {
    SCOPED_TRACE("pinned fallback redirects away: the domain's error");
    domain_->respondWith(500, "down");
    // A redirect off the fallback fails that attempt, and the domain's 500 is reported.
    fallback_->redirectOnceTo(away);
    const std::string error = errorText(check(endpoints()));
    EXPECT_EQ(error.rfind("HTTP 500: down, uri = https://127.0.0.1:", 0), 0u) << error;
  }
  // Neither redirect reached the other host.
  EXPECT_EQ(elsewhere.connections(), 0);
  {
    SCOPED_TRACE("a redirect on the same endpoint is followed");
    domain_->respondWith(200, R"({"version":"0.4.0"})");
    // Same host and port, different path: the client follows it, and the request head shows the
    // new path.
    domain_->redirectOnceTo("https://127.0.0.1:" + QByteArray::number(domain_->serverPort()) +
                            "/update/manifest-v2");
    EXPECT_EQ(resultText(check(endpoints())), "发现新版本 0.4.0");
    EXPECT_TRUE(domain_->lastRequestHead().startsWith("GET /update/manifest-v2 HTTP/1.1\r\n"));
  }
}

TEST_F(UpdateCheckTest, PinnedFallbackRequiresThePinEvenWhenTheCertificateVerifies) {
  // The pre-check sees the pinned leaf; the connection that carries the request presents a leaf
  // that passes ordinary verification (root A is trusted) but is not the pinned one.
  fallback_ = std::make_unique<TlsTestServer>(QList<ServerIdentity>{
      certificates_->identity("leafB", "rootB"), certificates_->identity("leafA")});
  ASSERT_TRUE(fallback_->start());
  fallback_->respondWith(200, R"({"version":"7.0"})");
  domain_->respondWith(404, "missing");

  const std::string error = errorText(check(endpoints()));
  EXPECT_EQ(error.rfind("HTTP 404: missing, uri = https://127.0.0.1:", 0), 0u) << error;
  // Two connections: the pre-check, then the one whose leaf A is refused before any request.
  EXPECT_EQ(fallback_->connections(), 2);
  EXPECT_EQ(fallback_->requests(), 0);
}

TEST_F(UpdateCheckTest, NetworkFailuresReadInChineseWithTheSystemTextAsDetail) {
  // Both endpoints use a refused port, so both attempts fail the same way. The UpdateError carries
  // a fixed text naming the host, and the system's text is kept apart in detail().
  UpdateEndpoints refused = endpoints(testing::refusedLoopbackPort());
  refused.fallbackBaseUrl = QStringLiteral("https://127.0.0.1:%1").arg(testing::refusedLoopbackPort());
  UpdateChecker checker(refused);
  QFuture<QString> future = checker._checkForUpdate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
  try {
    future.result();
    ADD_FAILURE() << "check succeeded";
  } catch (const UpdateError& error) {
    EXPECT_EQ(error.text(), "服务器拒绝连接 127.0.0.1");
    EXPECT_FALSE(error.detail().isEmpty());
  }
}

TEST_F(UpdateCheckTest, AbortEndsTheCheckAtOnce) {
  domain_->setMode(TlsTestServer::Mode::noHandshake);
  UpdateChecker checker(endpoints());
  QFuture<QString> future = checker._checkForUpdate();
  // Waiting until the domain server has seen the connection puts the check in the middle of a
  // handshake that never completes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return domain_->connections() == 1; }, 10000));
  checker.abort();
  // Checked right after abort() with no event processing in between, so the future must already be
  // finished when abort returns.
  ASSERT_TRUE(future.isFinished());
  EXPECT_THROW(future.result(), UpdateError);
  EXPECT_FALSE(checker.running());
}

TEST(UpdateCheckTls, BackendIsInstalled) {
  // The OpenSSL plugin of Qt Network (libqt6network6) and libssl must be present at run time.
  EXPECT_TRUE(QSslSocket::supportsSsl())
      << "TLS backends: " << QSslSocket::availableBackends().join(", ").toStdString();
  // supportsSsl alone could be satisfied by another backend; this asserts the OpenSSL one.
  EXPECT_TRUE(QSslSocket::availableBackends().contains(QStringLiteral("openssl")));
}

TEST(UpdateCheckUrls, BuiltInSettingsAreWellFormed) {
  const UpdateEndpoints endpoints = UpdateEndpoints::builtIn();
  // Exactly 40 uppercase hex digits, the form fingerprint() produces from a SHA-1 digest.
  const QRegularExpression pin(QStringLiteral("^[0-9A-F]{40}$"));
  EXPECT_TRUE(pin.match(endpoints.peerPin).hasMatch());
  EXPECT_TRUE(pin.match(endpoints.clientPin).hasMatch());
  EXPECT_NE(endpoints.peerPin, endpoints.clientPin);
  EXPECT_EQ(endpoints.manifestUrl().toString(),
            "https://" + endpoints.serviceDomain + "/update/manifest");
  const QUrl fallback = endpoints.fallbackBase();
  EXPECT_EQ(fallback.scheme(), "https");
  // port(443) returns 443 when no port is set, so this accepts an unset port or an explicit 443.
  EXPECT_EQ(fallback.port(443), 443);
  EXPECT_TRUE(fallback.path().isEmpty());
  // The fallback host must be an IPv4 literal; a host name would not parse as IPv4 here.
  EXPECT_EQ(QHostAddress(fallback.host()).protocol(), QAbstractSocket::IPv4Protocol);
  EXPECT_TRUE(endpoints.extraTrustedRoots.isEmpty());
  EXPECT_EQ(endpoints.connectTimeout, std::chrono::seconds(8));
  EXPECT_EQ(endpoints.responseTimeout, std::chrono::seconds(12));
  EXPECT_EQ(endpoints.overallTimeout, std::chrono::seconds(30));
  EXPECT_EQ(endpoints.maxManifestBytes, 1024 * 1024);
  EXPECT_EQ(endpoints.maxHeadBytes, 64 * 1024);
}

TEST(UpdateCheckUrls, FallbackFormAndPinnedEndpoint) {
  UpdateEndpoints endpoints = UpdateEndpoints::builtIn();
  endpoints.serviceDomain = QStringLiteral("update.zorvane.example");
  endpoints.fallbackBaseUrl = QStringLiteral("https://192.0.2.10");
  const UpdateChecker checker(endpoints);

  EXPECT_EQ(endpoints.manifestUrl().toString(), "https://update.zorvane.example/update/manifest");
  // The fallback URL keeps the manifest's path and swaps the host for the fallback base.
  EXPECT_EQ(checker.fallbackApiUrl(endpoints.manifestUrl())->toString(),
            "https://192.0.2.10/update/manifest");
  // Userinfo, port and fragment are dropped, while the path and the encoded query are kept.
  EXPECT_EQ(
      checker
          .fallbackApiUrl(QUrl("https://user:pw@update.zorvane.example:8443/a/b?x=1&y=%20#frag"))
          ->toString(QUrl::FullyEncoded),
      "https://192.0.2.10/a/b?x=1&y=%20");
  // URLs for any other host, or ones that cannot be parsed, give an empty result.
  EXPECT_FALSE(checker.fallbackApiUrl(QUrl("https://other.example/update/manifest")));
  EXPECT_FALSE(checker.fallbackApiUrl(QUrl("not a url at all:::")));

  const FallbackPin pin(endpoints);
  // The pin covers only https to the fallback IP on port 443, whether the port is implied or
  // written. Plain http, another port, another IP and the domain's own URL all fall outside it.
  EXPECT_TRUE(pin.covers(QUrl("https://192.0.2.10/update/manifest")));
  EXPECT_TRUE(pin.covers(QUrl("https://192.0.2.10:443/x")));
  EXPECT_FALSE(pin.covers(QUrl("http://192.0.2.10/update/manifest")));
  EXPECT_FALSE(pin.covers(QUrl("https://192.0.2.10:8443/update/manifest")));
  EXPECT_FALSE(pin.covers(QUrl("https://192.0.2.11/update/manifest")));
  EXPECT_FALSE(pin.covers(endpoints.manifestUrl()));
}

TEST(UpdateCheckTexts, VersionComparison) {
  // These cases show a running version that ranks as 0.3.0. Trailing zero parts are ignored, and a
  // part that fails to parse counts as 0. So "0.x.5" becomes 0.0.5, which ranks lower; "0.3.x"
  // becomes 0.3.0, which ranks equal; and "0. 4" becomes 0.0. The 20-digit value overflows, parses
  // as 0 and ranks lower; the empty string ranks lower too.
  const std::pair<const char*, int> cases[] = {
      {"0.3", 0},    {"0.3.0", 0}, {"0.3.0.0", 0}, {"0.3.1", 1},
      {"1", 1},      {"0.4.0", 1}, {"0.2.9", -1},  {"0.x.5", -1},
      {"+0.3.0", 0}, {"0.-1", -1}, {"0.3.0.1", 1}, {"", -1},
      {"0..3", -1},  {"0.3.x", 0}, {"0. 4", -1},   {"99999999999999999999", -1},
  };
  for (const auto& [version, expected] : cases) {
    EXPECT_EQ(_compareVersion(QString::fromUtf8(version)), expected) << version;
  }
}

TEST(UpdateCheckTexts, VersionParts) {
  // A part is an optional sign followed by ASCII digits only, within long long. Spaces, exponents,
  // hex, non-ASCII digits and values past the maximum all give 0.
  const std::pair<const char*, long long> cases[] = {
      {"7", 7},
      {"007", 7},
      {"+3", 3},
      {"-5", -5},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {" 4", 0},
      {"4 ", 0},
      {"1e3", 0},
      {"0x10", 0},
      {"٣", 0},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", 0},
  };
  for (const auto& [part, expected] : cases) {
    EXPECT_EQ(_versionPart(QString::fromUtf8(part)), expected) << part;
  }
  // Empty parts are kept as 0, so "1..-2.x" gives four parts.
  EXPECT_EQ(_versionParts(QStringLiteral("1..-2.x")), (std::vector<long long>{1, 0, -2, 0}));
}

TEST(UpdateCheckTexts, SizeValues) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  // Numbers and numeric strings are rounded half away from zero (2.5 to 3, -2.5 to -3), and
  // out-of-range finite numbers clamp (1e19 to kMax). The string "1e400", non-finite strings, text
  // with units, booleans, null, arrays and objects all give 0.
  const std::pair<const char*, long long> cases[] = {
      {"2048", 2048},     {"2.5", 3},        {"-2.5", -3},         {"0.49", 0},
      {"\" 12.5 \"", 13}, {"\"1e3\"", 1000}, {"1e19", kMax},       {"-1e19", kMin},
      {"\"1e400\"", 0},   {"\"NaN\"", 0},    {"\"-Infinity\"", 0}, {"\"12 MB\"", 0},
      {"true", 0},        {"null", 0},       {"[1]", 0},           {"{}", 0},
  };
  for (const auto& [json, expected] : cases) {
    EXPECT_EQ(_sizeValue(store::Json::parse(json)), expected) << json;
  }
}

TEST(UpdateCheckTexts, ByteCounts) {
  // Below 1024 the count is shown in whole bytes. Above that it is divided by 1024 per unit, with
  // two decimals below 10 and one decimal from 10 up. 1048575 is 1023.999 KB, which shows as
  // "1024.0 KB" because it is still below 1 MB. GB is the largest unit, so 5 TiB shows as 5120.0
  // GB.
  const std::pair<long long, const char*> cases[] = {
      {0, "0 B"},
      {500, "500 B"},
      {1023, "1023 B"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {10240, "10.0 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.00 MB"},
      {10485760, "10.0 MB"},
      {1073741824, "1.00 GB"},
      {1099511627776LL, "1024.0 GB"},
      {5LL << 40, "5120.0 GB"},
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(_formatBytes(bytes), QString::fromUtf8(expected)) << bytes;
  }
}

TEST(UpdateCheckTexts, ResultLine) {
  const auto text = [](const char* manifest) {
    return _updateResultText(store::Json::parse(manifest)).toStdString();
  };
  // A newer version is named as the manifest wrote it, numbers included. A version that is not
  // newer names the running 0.3.0, so " 0.2.9 " also gives 0.3.0. A blank URL and null notes are
  // left out. "1023.5" rounds to 1024, which shows as 1.00 KB. Sizes that round to 0, negative
  // sizes and "Infinity" are omitted, while 2.5 rounds to 3 B.
  EXPECT_EQ(text(R"({"version":"0.4.0"})"), "发现新版本 0.4.0");
  EXPECT_EQ(text(R"({"version":0.4})"), "发现新版本 0.4");
  EXPECT_EQ(text(R"({"version":"0.3","download_sha256":"ab12c"})"),
            "当前已是最新版本 0.3.0 · SHA256 ab12c...");
  EXPECT_EQ(text(R"({"version":" 0.2.9 ","download_url":"  ","download_size_bytes":"1023.5"})"),
            "当前已是最新版本 0.3.0 · 1.00 KB");
  EXPECT_EQ(text(R"({"version":"1.0","download_size_bytes":0.4,"notes":null})"), "发现新版本 1.0");
  EXPECT_EQ(text(R"({"version":"1.0","download_size_bytes":-2048})"), "发现新版本 1.0");
  EXPECT_EQ(text(R"({"version":"1.0","download_size_bytes":"Infinity"})"), "发现新版本 1.0");
  EXPECT_EQ(text(R"({"version":"1.0","download_size_bytes":2.5})"), "发现新版本 1.0 · 3 B");
  EXPECT_EQ(text(R"({})"), "更新清单无 version 字段");
}

TEST(UpdateCheckTexts, FingerprintHex) {
  // Two uppercase digits per byte, keeping leading zeros.
  EXPECT_EQ(_hexFromBytes(QByteArray::fromHex("000fa0ff")), "000FA0FF");
  EXPECT_EQ(_hexFromBytes(QCryptographicHash::hash("abc", QCryptographicHash::Sha1)),
            "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
}  // namespace zorvane::integrations
