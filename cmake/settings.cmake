# The app's build-time settings. Each is a cache variable so that a build for a real content
# server can set its own; the defaults point at the demo content server on the loopback address.
set(DUGBY_DEMO_PORT 8731 CACHE STRING "Port of the demo content server")
set(DUGBY_CONTENT_SERVER "http://127.0.0.1:${DUGBY_DEMO_PORT}" CACHE STRING "Content server address")
set(DUGBY_STANDINGS_SERVICE "${DUGBY_CONTENT_SERVER}" CACHE STRING "Standings service address (serves /mlb/standings.json)")
set(DUGBY_WEATHER_SERVICE "${DUGBY_CONTENT_SERVER}" CACHE STRING "Weather service address (serves /forecastrss/CODE_f.xml)")
set(DUGBY_WEATHER_NAMESPACE "http://xml.weather.yahoo.com/ns/rss/1.0" CACHE STRING "Namespace URI of the weather feed's elements")
# Adverts: the unit given at initialisation (the banner has none of its own) and the interstitial's.
# No advert network is reachable from the desktop build; its stand-in can be made to say "not supported".
set(DUGBY_ADVERT_UNIT_BANNER "demo-advert-unit-1" CACHE STRING "Advert unit identifier given at initialisation")
set(DUGBY_ADVERT_UNIT_INTERSTITIAL "demo-advert-unit-2" CACHE STRING "Advert unit identifier of the interstitials")
option(DUGBY_ADVERTS_SUPPORTED "The advertising service reports itself supported" ON)
# The menu's links and feedback address, and the more-apps list's store pages.
set(DUGBY_FEEDBACK_ADDRESS "feedback@dugbyfixt.example" CACHE STRING "Address of the feedback e-mail")
set(DUGBY_MAKER_SOCIAL_PAGE_1 "https://mobile.twitter.com/dugbyfixt" CACHE STRING "The maker's first social page (the menu's twitter button)")
set(DUGBY_MAKER_SOCIAL_PAGE_2 "https://m.facebook.com/dugbyfixt" CACHE STRING "The maker's second social page (the menu's fb button)")
set(DUGBY_MAKER_WEBSITE "https://dugbyfixt.example" CACHE STRING "The maker's website")
set(DUGBY_STORE_PACKAGE "com.dugbyfixt.allclubs" CACHE STRING "App package identifier of the menu's store link")
set(DUGBY_STORE_PAGE_1 "https://play.google.com/store/apps/details?id=com.dugbyfixt.pocketscore" CACHE STRING "First store page of the more-apps list")
set(DUGBY_STORE_PAGE_2 "https://play.google.com/store/apps/details?id=com.dugbyfixt.ballparkguide" CACHE STRING "Second store page of the more-apps list")
set(DUGBY_STORE_PAGE_3 "https://play.google.com/store/apps/details?id=com.dugbyfixt.linescore" CACHE STRING "Third store page of the more-apps list")
