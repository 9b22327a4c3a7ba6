import { readCodePiece, splitContent } from './fences';

describe('fence heads', () => {
  it.each([
    ['language and title', 'js|Demo\nconst a = 1;\n', { language: 'js', title: 'Demo', code: 'const a = 1;' }],
    ['language lower-cased, parts trimmed', ' TypeScript | My file \nx\n', { language: 'typescript', title: 'My file', code: 'x' }],
    ['language alone', 'python\nprint(1)\n', { language: 'python', title: '', code: 'print(1)' }],
    ['empty head', '\nplain\n', { language: '', title: '', code: 'plain' }],
    ['title without language', '|notes\nx', { language: '', title: 'notes', code: 'x' }],
    ['language characters + . # -', 'c++|a\nx', { language: 'c++', title: 'a', code: 'x' }],
    ['a title may hold any characters', 'sh|a|b: c\nx', { language: 'sh', title: 'a|b: c', code: 'x' }],
    ['only one trailing line break is removed', 'go\nx\n\n', { language: 'go', title: '', code: 'x\n' }],
    ['a head that is not a language keeps the whole piece as code', 'hello world\nx\n', { language: '', title: '', code: 'hello world\nx\n' }],
    ['no line break: all code', 'npm ci', { language: '', title: '', code: 'npm ci' }],
    ['many blanks around the language', `${' '.repeat(50_000)}go${' '.repeat(50_000)}x\ny`, { language: '', title: '', code: `${' '.repeat(50_000)}go${' '.repeat(50_000)}x\ny` }],
    ['a blank inside the language', 'j s|T\nx', { language: '', title: '', code: 'j s|T\nx' }],
    ['CRLF line ends', 'js|T\r\nx\r\n', { language: 'js', title: 'T', code: 'x' }],
  ])('%s', (_name, piece, want) => {
    expect(readCodePiece(piece)).toEqual(want);
  });
});

describe('splitting at fences', () => {
  it.each([
    ['text, code, text', 'before\n```js\nx\n```\nafter', [
      { kind: 'text', text: 'before' },
      { kind: 'code', block: { language: 'js', title: '', code: 'x' } },
      { kind: 'text', text: 'after' },
    ]],
    ['an unclosed fence makes the rest code', 'see\n```\nrest\nof it', [
      { kind: 'text', text: 'see' },
      { kind: 'code', block: { language: '', title: '', code: 'rest\nof it' } },
    ]],
    ['empty text pieces are skipped', '```a```', [{ kind: 'code', block: { language: '', title: '', code: 'a' } }]],
    ['inline fence pieces', 'run ```npm ci``` now', [
      { kind: 'text', text: 'run ' },
      { kind: 'code', block: { language: '', title: '', code: 'npm ci' } },
      { kind: 'text', text: ' now' },
    ]],
    ['no fences', 'a\nb', [{ kind: 'text', text: 'a\nb' }]],
  ])('%s', (_name, content, want) => {
    expect(splitContent(content)).toEqual(want);
  });
});
