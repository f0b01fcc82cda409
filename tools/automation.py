"""A headless flapclimb driven through its automation protocol, for the scripts under tools/:
one JSON request a line in, one JSON reply a line out. Standard library only."""
import json
import subprocess
import sys


class Game:
    def __init__(self, exe, *args, env=None):
        self.process = subprocess.Popen([exe, "--headless", "--automation", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=env)

    def send(self, **request):
        """Sends one request and returns its reply; a refused request ends the script with both."""
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if not reply.get("ok"):
            sys.exit(f"{request} -> {reply}")
        return reply

    def message(self, target, name, arg=None):
        request = {"cmd": "send", "object": target, "message": name}
        if arg is not None:
            request["arg"] = arg
        return self.send(**request)

    def quit(self):
        self.send(cmd="quit")
        self.process.wait()
