import { HIGHLIGHT_LANGUAGES } from './code_files';
import { guessLanguage } from './language_guess';

describe('language guess', () => {
  it.each([
    ['', ''],
    ['  ab  ', ''],
    ['{"a": [1, 2]}', 'json'],
    ['[1, 2, 3]', 'json'],
    ['def greet(name):\n    print(f"hello {name}")\n\nif __name__ == "__main__":\n    greet("x")', 'python'],
  ])('%j is %j', async (text, want) => {
    expect(await guessLanguage(text)).toBe(want);
  });

  it('answers a registered language other than plaintext, or nothing', async () => {
    for (const text of ['SELECT 1 FROM t;', 'just some words here', '<div>hi</div>', 'fn main() {}']) {
      const guess = await guessLanguage(text);
      expect(guess === '' || (HIGHLIGHT_LANGUAGES as readonly string[]).includes(guess)).toBe(true);
      expect(guess).not.toBe('plaintext');
    }
  });
});
