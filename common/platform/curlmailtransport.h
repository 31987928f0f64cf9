#pragma once

#include "common/platform/mailtransport.h"

namespace Quillon {

// SMTP through libcurl: one easy handle per connection, so every message of a run goes over the
// connection that Connect opened; the MIME of every letter is libcurl's.
class TCurlMailTransport final : public TMailTransport
{
public:
    // A transfer during which the server neither answers nor takes data for stallSeconds fails.
    explicit TCurlMailTransport(int stallSeconds = 30);
    std::unique_ptr<TMailConnection> Connect(const QByteArray& host, int port) override;

private:
    int FStallSeconds;
};

} // namespace Quillon
