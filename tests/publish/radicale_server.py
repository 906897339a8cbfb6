"""A Radicale CalDAV server on 127.0.0.1 for the publishing tests and the benchmark: a free
port, a password file and its own storage in a temporary folder, removed at the end."""
import base64
import ctypes
import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


def _end_with_parent():
    # Radicale ends when the program that started it ends, however it ends: a test killed by its
    # time limit leaves no server behind.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def end_cleanly_on_sigterm():
    """Makes SIGTERM end this program through its `finally` blocks, so the server is stopped
    and its storage removed."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class RadicaleServer:
    def __init__(self, users):
        # Storage on a memory file system where there is one: Radicale writes each resource
        # with fsync, which on a loaded disk makes a test of hundreds of events slow.
        base = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
        self.folder = tempfile.mkdtemp(prefix="quorvane-radicale-", dir=base)
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.log_path = os.path.join(self.folder, "radicale.log")
        users_path = os.path.join(self.folder, "users")
        with open(users_path, "w") as users_file:
            for name, password in users.items():
                users_file.write(f"{name}:{password}\n")
        self.config = os.path.join(self.folder, "radicale.conf")
        with open(self.config, "w") as config:
            config.write(
                f"[server]\nhosts = 127.0.0.1:{self.port}\n"
                f"[auth]\ntype = htpasswd\nhtpasswd_filename = {users_path}\n"
                "htpasswd_encryption = plain\ndelay = 0\n"
                "[rights]\ntype = owner_only\n"
                f"[storage]\nfilesystem_folder = {os.path.join(self.folder, 'collections')}\n"
                "[logging]\nlevel = info\n")
        self.process = None

    def start(self):
        log = open(self.log_path, "a")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "radicale", "--config", self.config],
            stdout=log, stderr=subprocess.STDOUT, preexec_fn=_end_with_parent)
        log.close()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("Radicale ended at its start:\n" + self.log())
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.5).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("Radicale did not start listening:\n" + self.log())

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def log_size(self):
        return os.path.getsize(self.log_path)

    def requests_since(self, offset):
        """The (method, path) of every request Radicale logged after byte `offset` of its log."""
        with open(self.log_path, "rb") as log:
            log.seek(offset)
            text = log.read().decode(errors="replace")
        return re.findall(r"\] (\w+) request for '([^']*)'", text)


class ForwardingProxy:
    """Forwards every connection it accepts to a server on 127.0.0.1. Before a piece the client
    sends is passed on, `_passes` sees it when it begins a request of `method`; when that says
    no, the connection is cut. Used in a `with` block, it is closed at the block's end."""

    def __init__(self, target_port, method):
        self.target_port = target_port
        self.marker = method.encode() + b" /"
        self.cut = False
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        threading.Thread(target=self._accept, daemon=True).start()

    def _passes(self, data):
        return True

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if self.cut:
                client.close()
                continue
            server = socket.create_connection(("127.0.0.1", self.target_port))
            threading.Thread(target=self._pump, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, False), daemon=True).start()

    def _pump(self, source, sink, from_client):
        try:
            while not self.cut:
                data = source.recv(65536)
                if not data:
                    break
                if from_client and data.startswith(self.marker) and not self._passes(data):
                    break
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()

    def close(self):
        self.listener.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class RacingProxy(ForwardingProxy):
    """For the first `races` requests of `method` it sees, another client writes the same
    resource on the server just before the request arrives: a second program writing the
    calendar at the same moment."""

    def __init__(self, target_port, user, password, method, races):
        self.authorization = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
        self.races = races
        super().__init__(target_port, method)

    def _passes(self, data):
        if self.races > 0:
            self.races -= 1
            self._race(data.split(b" ", 2)[1].decode())
        return True

    def _race(self, path):
        uid = urllib.parse.unquote(path.rsplit("/", 1)[1])[:-4]
        body = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Racer//EN\r\nBEGIN:VEVENT\r\n"
                f"UID:{uid}\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
                f"SUMMARY:Written by another program\r\nDESCRIPTION:change {self.races}\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
        connection = http.client.HTTPConnection("127.0.0.1", self.target_port, timeout=30)
        connection.request("PUT", path, body, {"Authorization": self.authorization,
                                               "Content-Type": "text/calendar"})
        connection.getresponse().read()
        connection.close()


class CuttingProxy(ForwardingProxy):
    """Cuts every connection, for good, when the client begins its `cut_at`-th request of
    `method`: a network that fails half-way through."""

    def __init__(self, target_port, method, cut_at):
        self.cut_at = cut_at
        self.seen = 0
        self.lock = threading.Lock()
        super().__init__(target_port, method)

    def _passes(self, data):
        with self.lock:
            self.seen += 1
            if self.seen < self.cut_at:
                return True
            self.cut = True
            return False

    def close(self):
        self.cut = True
        super().close()


if __name__ == "__main__":
    # Runs a server until it is ended, for trying the publishing by hand and for the desktop
    # program's tests: radicale_server.py [USER [CALENDAR]], password "secret". The first line
    # printed is the server's URL.
    end_cleanly_on_sigterm()
    user = sys.argv[1] if len(sys.argv) > 1 else "user"
    server = RadicaleServer({user: "secret"})
    server.start()
    if len(sys.argv) > 2:
        import caldav
        caldav.DAVClient(server.url, username=user, password="secret").principal().make_calendar(
            name=sys.argv[2], cal_id=sys.argv[2])
    print(server.url, flush=True)
    print("storage", server.folder, flush=True)
    try:
        server.process.wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
