# The app's build-time settings. Each is a cache variable so that a build for a real content
# server can set its own; the defaults point at the demo content server on the loopback address.
set(DUGBY_DEMO_PORT 8731 CACHE STRING "Port of the demo content server")
set(DUGBY_CONTENT_SERVER "http://127.0.0.1:${DUGBY_DEMO_PORT}" CACHE STRING "Content server address")
