#include "integrations/update_endpoints.h"

namespace zorvane::integrations {

QUrl UpdateEndpoints::manifestUrl() const {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(serviceDomain);
  if (servicePort != 443) {
    url.setPort(servicePort);
  }
  url.setPath(manifestPath);
  return url;
}

UpdateEndpoints UpdateEndpoints::builtIn() {
  UpdateEndpoints endpoints;
  // No update server is published yet: the domain is a reserved name that never resolves and the
  // fallback a documentation address (TEST-NET-1), so a check fails cleanly with the domain's
  // error instead of contacting anyone. Replace all four values together when the server exists.
  endpoints.serviceDomain = QStringLiteral("update.zorvane.example");
  endpoints.fallbackBaseUrl = QStringLiteral("https://192.0.2.10");
  endpoints.peerPin = QStringLiteral("6F1A3C2B9D8E7F60514273849AABBCCDDEEFF001");
  endpoints.clientPin = QStringLiteral("2C7D9E4F10A3B5C6D7E8F9011223344556677889");
  return endpoints;
}

}  // namespace zorvane::integrations
