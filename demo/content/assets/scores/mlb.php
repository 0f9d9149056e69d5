<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0">
<channel>
	<title>Scoreboard: Sunday, June 14</title>
	<link>http://127.0.0.1:8731/assets/scores/scoreboard.html</link>
	<description>Scores and start times of today's games.</description>
	<language>en-us</language>
	<lastBuildDate>Sun, 14 Jun 2026 16:45:00 -0400</lastBuildDate>
	<item>
		<title>Detroit 8   Toronto 4 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game1</link>
		<description>Detroit Tigers 8, Toronto Blue Jays 4 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-det-tor</guid>
	</item>
	<item>
		<title>Oakland 6   NY Verazav 9 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game2</link>
		<description>Oakland Athletics 6, New York Verazav 9 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-oak-nyy</guid>
	</item>
	<item>
		<title>Tampa Bay 7   Boston 8 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game3</link>
		<description>Tampa Bay Rays 7, Boston Red Sox 8 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-tb-bos</guid>
	</item>
	<item>
		<title>Minnesota 7   Atlanta 2 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game4</link>
		<description>Minnesota Twins 7, Atlanta Braves 2 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-min-atl</guid>
	</item>
	<item>
		<title>Pittsburgh 7   Washington 5 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game5</link>
		<description>Pittsburgh Pirates 7, Washington Nationals 5 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-pit-wsh</guid>
	</item>
	<item>
		<title>Colorado 1   NY Dove 4 (Final)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game6</link>
		<description>Colorado Rockies 1, New York Dove 4 (Final).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-col-nym</guid>
	</item>
	<item>
		<title>Milwaukee 1   Chi Cubs 4 (Bot 8th)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game7</link>
		<description>Milwaukee Brewers 1, Chicago Cubs 4 (Bot 8th).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-mil-chc</guid>
	</item>
	<item>
		<title>Baltimore 5   Texas 5 (Bot 8th)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game8</link>
		<description>Baltimore Orioles 5, Texas Rangers 5 (Bot 8th).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-bal-tex</guid>
	</item>
	<item>
		<title>LA Angels 4   Houston 4 (Top 8th)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game9</link>
		<description>Los Angeles Angels 4, Houston Astros 4 (Top 8th).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-laa-hou</guid>
	</item>
	<item>
		<title>Seattle 7   Chi White Sox 3 (Top 8th)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game10</link>
		<description>Seattle Mariners 7, Chicago White Sox 3 (Top 8th).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-sea-chw</guid>
	</item>
	<item>
		<title>Cleveland 6   Kansas City 7 (Top 8th)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game11</link>
		<description>Cleveland Indians 6, Kansas City Royals 7 (Top 8th).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-cle-kc</guid>
	</item>
	<item>
		<title>San Francisco 0   LA Voderor 0 (Top 2nd)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game12</link>
		<description>San Francisco Giants 0, Los Angeles Voderor 0 (Top 2nd).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-sf-lad</guid>
	</item>
	<item>
		<title>San Diego 1   Arizona 3 (Bot 2nd)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game13</link>
		<description>San Diego Padres 1, Arizona Diamondbacks 3 (Bot 2nd).</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-sd-ari</guid>
	</item>
	<item>
		<title>Cincinnati at Philadelphia (Postponed)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game14</link>
		<description>Cincinnati Reds at Philadelphia Phillies: Postponed.</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-cin-phi</guid>
	</item>
	<item>
		<title>Miami at St. Louis (7:10 PM ET)</title>
		<link>http://127.0.0.1:8731/assets/scores/scoreboard.html#game15</link>
		<description>Miami Marlins at St. Louis Cardinals: 7:10 PM ET.</description>
		<pubDate>Sun, 14 Jun 2026 16:45:00 -0400</pubDate>
		<guid isPermaLink="false">2026-06-14-mia-stl</guid>
	</item>
</channel>
</rss>
