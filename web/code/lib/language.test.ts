import { codeFileIconKind, codeLanguageFor } from './language';

describe('codeLanguageFor', () => {
  it.each([
    ['src/app.ts', 'typescript'],
    ['a.TSX', 'typescript'],
    ['lib/x.mjs', 'javascript'],
    ['conf.jsonc', 'json'],
    ['page.svelte', 'html'],
    ['s.scss', 'scss'],
    ['main.py', 'python'],
    ['main.go', 'go'],
    ['lib.rs', 'rust'],
    ['x.cs', 'csharp'],
    ['x.h', 'cpp'],
    ['x.c', 'c'],
    ['README.md', 'markdown'],
    ['ci.yml', 'yaml'],
    ['Cargo.toml', 'ini'],
    ['run.zsh', 'shell'],
    ['schema.graphql', 'graphql'],
    ['App.vue', 'vue'],
    ['x.rb', 'ruby'],
    ['x.kt', 'kotlin'],
    ['Dockerfile', 'dockerfile'],
    ['src/DOCKERFILE', 'dockerfile'],
    ['api.dockerfile', 'dockerfile'],
    ['.env', 'plaintext'],
    ['Makefile', 'plaintext'],
    ['notes.unknown', 'plaintext'],
    ['dir.v2/file', 'plaintext'],
  ])('%s → %s', (path, language) => expect(codeLanguageFor(path)).toBe(language));
});

describe('codeFileIconKind', () => {
  it.each([
    ['a.test.ts', 'test'],
    ['src/a.spec.mjs', 'test'],
    ['src/__tests__/x.ts', 'code'],
    ['__tests__.ts', 'test'],
    ['a.test.py', 'code'],
    ['Dockerfile', 'container'],
    ['web.dockerfile', 'container'],
    ['dockerfile.dev', 'container'],
    ['package.json', 'braces'],
    ['README.MD', 'document'],
    ['x.ts', 'code'],
  ] as const)('%s shows the %s icon', (path, kind) => expect(codeFileIconKind(path)).toBe(kind));
});
