import { HIGHLIGHT_LANGUAGES, codeFileExtension, codeFileName, highlightLanguageOf } from './code_files';

describe('code block file names', () => {
  it.each([
    ['Demo', 'js', 'Demo.js'],
    ['', '', 'Untitled.txt'],
    ['   ', 'python', 'Untitled.py'],
    ['main', 'typescript', 'main.ts'],
    ['server', 'nginx', 'server.conf'],
    ['a/b\\\\c', 'go', 'a b c.go'],
    ['what? "really" <x>|y', 'rust', 'what   really   x y.rs'],
    ['line\r\nbreak', 'ruby', 'line break.rb'],
    ['C:*.*', 'c', 'C ..c'],
    ['//', 'bash', 'Untitled.sh'],
    ['page', 'html', 'page.html'],
    ['report', 'kotlin', 'report.kt'],
    ['notes', 'plaintext', 'notes.plaintext'],
    ['x', 'brainfuck', 'x.brainfuck'],
    ['x', 'constructor', 'x.constructor'],
  ])('title %j with language %j is saved as %j', (title, language, want) => {
    expect(codeFileName(title, language)).toBe(want);
  });

  it.each([
    ['apache', 'conf'], ['bash', 'sh'], ['clojure', 'clj'], ['coffeescript', 'coffee'], ['csharp', 'cs'],
    ['elixir', 'ex'], ['erlang', 'erl'], ['fortran', 'f90'], ['fsharp', 'fs'], ['haskell', 'hs'],
    ['julia', 'jl'], ['makefile', 'mk'], ['markdown', 'md'], ['matlab', 'm'], ['objectivec', 'm'],
    ['perl', 'pl'], ['powershell', 'ps1'], ['smalltalk', 'st'], ['vbnet', 'vb'], ['yaml', 'yml'],
    ['javascript', 'js'], ['python', 'py'], ['dockerfile', 'dockerfile'], ['r', 'r'],
  ])('%s downloads with the extension %s', (language, extension) => {
    expect(codeFileExtension(language)).toBe(extension);
  });

  it('no registered language gives "txt"', () => {
    for (const language of HIGHLIGHT_LANGUAGES) expect(codeFileExtension(language)).not.toBe('txt');
  });

  it.each([
    ['', 'plaintext'],
    ['html', 'xml'],
    ['js', 'js'],
    ['python', 'python'],
  ])('block language %j is highlighted as %j', (language, want) => {
    expect(highlightLanguageOf(language)).toBe(want);
  });
});
