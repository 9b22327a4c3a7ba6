# Thin wrappers over scripts/: see README.md.
.PHONY: run test build web shell install bootstrap clean

bootstrap:
	bash scripts/bootstrap.sh

build: bootstrap
	bash scripts/build.sh

run: build
	bash scripts/run.sh

# The tests build what they need themselves, in an order that lets the browser suite start early.
test: bootstrap
	bash scripts/test.sh

install: build
	bash scripts/install.sh

clean:
	rm -rf build dist
