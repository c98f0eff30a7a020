# Shortcuts over the scripts, for those who have make.
.PHONY: run test package bench
run:
	./scripts/play.sh
test:
	./scripts/test.sh
package:
	./scripts/package.sh
# Not a test: measures the game against bare SFML and rewrites bench/README.md.
bench:
	./bench/run.sh
