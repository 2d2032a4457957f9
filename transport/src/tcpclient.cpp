// The TCP client stream (type 11) and the TCP probe of vxds_debug, on Boost.Asio.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <array>
#include <cstdio>

#include "datastream.h"
#include "events.h"
#include "logging.h"
#include "registry.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace vxds {

struct TcpClient
{
    asio::io_context io;       // m_io_service
    tcp::socket socket { io }; // m_socket
    std::array<uint8_t, 1024> buffer {}; // m_tcp_buffer
    std::thread io_thread;
    std::atomic<bool> failed { false };
};

namespace {

// The registry key of a peer: its MAC address from the ARP table, "/", its serial number
// from the discovery list (none here yet). Empty when the peer's MAC is unknown.
std::u16string peer_key(const asio::ip::address &address, const std::u16string &host)
{
    if (!address.is_v4())
        return {};
    uint8_t mac[6];
    if (!vxos::arp_lookup(address.to_v4().to_uint(), mac))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    const std::u16string mac_text = to_utf16(text);
    VXLOG(5, "IP=%ls MAC=%ls", host.c_str(), mac_text.c_str());
    VXLOG(5, "IP=%ls SN=%ls", host.c_str(), u"");
    return mac_text + u"/";
}

} // namespace

int DataStream::open_tcp_client(const DeviceEntry *entry, int *err)
{
    const std::u16string host16(entry->path, std::min(u16len(entry->path), size_t(253)));
    m_host = to_utf8(host16);
    m_port = entry->tcp_port;
    m_tcp = std::make_shared<TcpClient>();
    boost::system::error_code ec;
    tcp::resolver resolver(m_tcp->io);
    const auto endpoints
        = resolver.resolve(tcp::v4(), m_host, std::to_string(m_port), ec);
    if (ec || endpoints.empty()) {
        VXLOG(2, "%s", ec ? ec.message().c_str() : "no address");
        if (err)
            *err = VXDS_ERR_NOT_FOUND; // not reachable
        m_tcp.reset();
        return 0;
    }
    // A peer some stream of any process holds is refused before connecting when the ARP
    // table knows it; otherwise right after the connect has taught it to the table.
    std::u16string key = peer_key(endpoints.begin()->endpoint().address(), host16);
    if (!key.empty() && stream_key_registered(key)) {
        VXLOG(5, "cmpShareMemory find repeat.");
        if (err)
            *err = VXDS_ERR_IN_USE;
        m_tcp.reset();
        return 0;
    }
    asio::connect(m_tcp->socket, endpoints, ec);
    if (ec) {
        VXLOG(2, "%s", ec.message().c_str());
        if (err)
            *err = VXDS_ERR_NOT_FOUND;
        m_tcp.reset();
        return 0;
    }
    if (key.empty()) {
        boost::system::error_code ignored;
        key = peer_key(m_tcp->socket.remote_endpoint(ignored).address(), host16);
        if (!key.empty() && stream_key_registered(key)) {
            VXLOG(5, "cmpShareMemory find repeat.");
            if (err)
                *err = VXDS_ERR_IN_USE;
            m_tcp.reset();
            return 0;
        }
    }
    m_tcp->socket.non_blocking(true, ec);
    // Requests are short and answered one at a time: none waits for an acknowledgement.
    m_tcp->socket.set_option(tcp::no_delay(true), ec);
    m_entry = *entry;
    m_mode = VXDS_TYPE_TCP_CLIENT;
    m_handle = int(m_tcp->socket.native_handle());
    return finish_open(key, err);
}

void DataStream::close_tcp_socket()
{
    boost::system::error_code ec;
    m_tcp->socket.shutdown(tcp::socket::shutdown_both, ec);
    m_tcp->socket.close(ec);
}

void DataStream::thead_read_tcp_client()
{
    VXLOG(5, "Running read thread tcp_client");
    TcpClient &c = *m_tcp;
    c.failed = false;
    m_read_event.reset();
    std::function<void(const boost::system::error_code &, size_t)> handler;
    handler = [this, &c, &handler](const boost::system::error_code &ec, size_t n) {
        if (ec) {
            // closed or reset by the peer: the cycle ends instead of receiving forever
            if (ec != asio::error::operation_aborted) {
                VXLOG(2, "%s", ec.message().c_str());
                c.failed = true;
                m_read_event.set();
            }
            return;
        }
        VXLOG(6, "recv:%u", unsigned(n));
        deliver(c.buffer.data(), n);
        // The cycle's own thread only needs waking for the status it still owes.
        if (start_report_owed())
            m_read_event.set();
        c.socket.async_read_some(asio::buffer(c.buffer), handler);
    };
    c.io.restart();
    c.socket.async_read_some(asio::buffer(c.buffer), handler);
    c.io_thread = std::thread([&c] { c.io.run(); });
    for (;;) {
        report_started_once();
        Event *events[] = { &m_stop_event, &m_read_event };
        const int r = wait_any(events, 2, wait_limit());
        if (r == 0) {
            VXLOG(4, "%s %s", "WAIT_OBJECT_0", "break");
            break;
        }
        if (r == -1)
            continue;
        if (r != 1) {
            VXLOG(2, "Error WaitForMultipleObjects result:%u", unsigned(r));
            break;
        }
        m_read_event.reset();
        if (c.failed)
            break;
    }
    VXLOG(5, "Wait tcp_read_thread stop...");
    c.io.stop();
    if (c.io_thread.joinable())
        c.io_thread.join();
    end_cycle_close("DataStream::thead_read_tcp_client");
}

bool DataStream::tcp_write(const uint8_t *bytes, size_t length)
{
    for (size_t done = 0; done < length;) {
        const size_t n = std::min(length - done, size_t(65536));
        if (!vxos::write_all(m_handle.load(), bytes + done, n, -1, int(m_stop_event), true)) {
            VXLOG(2, "%s %s", "raw_write", "error");
            return false;
        }
        done += n;
    }
    return true;
}

int tcp_probe(const char *host, const char *port)
{
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        tcp::socket socket(io);
        asio::connect(socket, resolver.resolve(tcp::v4(), host, port));
        const char query = '?';
        asio::write(socket, asio::buffer(&query, 1));
        char reply[2] = {};
        asio::read(socket, asio::buffer(reply, 1));
        VXLOG(5, "Reply is: %s", reply);
        boost::system::error_code ec;
        socket.close(ec);
        io.stop();
        return 1;
    } catch (const boost::system::system_error &e) {
        VXLOG(5, "Asio Error: %s", e.what());
        return 0;
    }
}

} // namespace vxds
