# Shortcuts over the scripts, for those who have make.
.PHONY: run test
run:
	./scripts/play.sh
test:
	./scripts/test.sh
