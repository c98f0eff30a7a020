# Shortcuts over the scripts, for those who have make.
.PHONY: run test package
run:
	./scripts/play.sh
test:
	./scripts/test.sh
package:
	./scripts/package.sh
