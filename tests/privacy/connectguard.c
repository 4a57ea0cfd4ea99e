// LD_PRELOAD guard for the privacy test: every connect() to an address that is not loopback is
// written to $ORVANTA_NET_LOG and refused, so a test can prove what the program tried to reach.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

// Returns 1 for an address that may pass. The address is in network byte order, so it is swapped
// before the shift: 0x7F000001 >> 24 is 127, and the whole 127 block counts as loopback.
static int is_loopback(const struct sockaddr *addr)
{
    if (addr->sa_family == AF_INET) {
        const struct sockaddr_in *in = (const struct sockaddr_in *)addr;
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (addr->sa_family == AF_INET6) {
        const struct sockaddr_in6 *in6 = (const struct sockaddr_in6 *)addr;
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
            return 1;
        // An IPv4 address mapped into IPv6 sits in the last four bytes, so byte 12 is its first
        // number.
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr))
            return in6->sin6_addr.s6_addr[12] == 127;
        return 0;
    }
    return 1; // AF_UNIX and the rest never leave the machine
}

// Opens the log afresh for each line. O_APPEND puts every write at the end, so several processes
// can share the file. Without the variable, or if the file cannot be opened, nothing is written,
// but the callers still refuse.
static void record_line(const char *line, size_t n)
{
    const char *path = getenv("ORVANTA_NET_LOG");
    if (!path)
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    (void)!write(fd, line, n);
    close(fd);
}

// Called only after is_loopback() returned 0, so the family is AF_INET or AF_INET6 and the else
// branch can take IPv6 for granted. A line holds process id, address and port.
static void record(const struct sockaddr *addr)
{
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (addr->sa_family == AF_INET) {
        const struct sockaddr_in *in = (const struct sockaddr_in *)addr;
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
        port = ntohs(in->sin_port);
    } else {
        const struct sockaddr_in6 *in6 = (const struct sockaddr_in6 *)addr;
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        port = ntohs(in6->sin6_port);
    }
    char line[128];
    int n = snprintf(line, sizeof line, "%d %s %d\n", (int)getpid(), host, port);
    if (n > 0)
        record_line(line, (size_t)n);
}

// Takes the place of the libc function in the preloaded program. RTLD_NEXT finds the next
// definition after this one, which is kept for later calls; a plain lookup could return this
// function and recurse.
int connect(int fd, const struct sockaddr *addr, socklen_t len)
{
    static int (*real_connect)(int, const struct sockaddr *, socklen_t);
    if (!real_connect)
        real_connect = (int (*)(int, const struct sockaddr *, socklen_t))dlsym(RTLD_NEXT, "connect");
    if (addr && !is_loopback(addr)) {
        record(addr);
        // Set after record(), whose file calls may change errno themselves.
        errno = ENETUNREACH;
        return -1;
    }
    return real_connect(fd, addr, len);
}

// Datagrams can be sent without connect(), so the target is checked here too. A null address means
// a connected socket, whose target already went through connect().
ssize_t sendto(int fd, const void *buf, size_t n, int flags, const struct sockaddr *addr, socklen_t len)
{
    static ssize_t (*real_sendto)(int, const void *, size_t, int, const struct sockaddr *, socklen_t);
    if (!real_sendto)
        real_sendto = (ssize_t(*)(int, const void *, size_t, int, const struct sockaddr *, socklen_t))dlsym(
            RTLD_NEXT, "sendto");
    if (addr && !is_loopback(addr)) {
        record(addr);
        errno = ENETUNREACH;
        return -1;
    }
    return real_sendto(fd, buf, n, flags, addr, len);
}

ssize_t sendmsg(int fd, const struct msghdr *msg, int flags)
{
    static ssize_t (*real_sendmsg)(int, const struct msghdr *, int);
    if (!real_sendmsg)
        real_sendmsg = (ssize_t(*)(int, const struct msghdr *, int))dlsym(RTLD_NEXT, "sendmsg");
    // msg_name is the optional target and plays the part of addr in sendto().
    if (msg && msg->msg_name && !is_loopback((const struct sockaddr *)msg->msg_name)) {
        record((const struct sockaddr *)msg->msg_name);
        errno = ENETUNREACH;
        return -1;
    }
    return real_sendmsg(fd, msg, flags);
}

// glibc's resolver sends its queries through internal calls that a preload cannot see, so name
// lookups are checked here: only loopback names and numeric loopback addresses resolve.
int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    static int (*real_getaddrinfo)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    if (!real_getaddrinfo)
        real_getaddrinfo = (int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **))dlsym(
            RTLD_NEXT, "getaddrinfo");
    // A null node asks for local addresses and passes straight through.
    if (node && strcmp(node, "localhost") != 0 && strcmp(node, "localhost.localdomain") != 0) {
        struct in_addr v4;
        struct in6_addr v6;
        // inet_pton() accepts only numeric text, so any other host name fails both tests and is
        // refused.
        const int loopback = (inet_pton(AF_INET, node, &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127) ||
                             (inet_pton(AF_INET6, node, &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6));
        if (!loopback) {
            char line[320];
            int n = snprintf(line, sizeof line, "%d lookup %s\n", (int)getpid(), node);
            // snprintf() returns the length it wanted, not what fitted. For a name of 400
            // characters that exceeds 320, so the write is cut to 319 bytes.
            if (n > 0)
                record_line(line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
            // getaddrinfo() reports errors by its return value, so errno is not used.
            return EAI_NONAME;
        }
    }
    return real_getaddrinfo(node, service, hints, res);
}
