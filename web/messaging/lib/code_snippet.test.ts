import { filterSnippetLanguages, SNIPPET_LANGUAGES, snippetLanguageLabel, snippetMessage } from './code_snippet';

describe('snippet languages', () => {
  it('lists 54 languages with the ids the highlighter knows', () => {
    expect(SNIPPET_LANGUAGES).toHaveLength(54);
    const ids = Object.fromEntries(SNIPPET_LANGUAGES.map((l) => [l.label, l.id]));
    expect(ids).toMatchObject({ 'C#': 'csharp', 'C++': 'cpp', 'F#': 'fsharp', 'Objective-C': 'objectivec', 'VB.NET': 'vbnet',
      'Plain text': '', JavaScript: 'javascript', HTML: 'html', MATLAB: 'matlab' });
  });

  it('filters by a substring ignoring case, and labels ids', () => {
    expect(filterSnippetLanguages('SCRIPT').map((l) => l.label)).toEqual(['CoffeeScript', 'JavaScript', 'TypeScript']);
    expect(filterSnippetLanguages('zzz')).toEqual([]);
    expect([snippetLanguageLabel('cpp'), snippetLanguageLabel('cobol')]).toEqual(['C++', 'cobol']);
  });
});

describe('snippet message', () => {
  it.each([
    [{ title: 'Demo', language: 'js', code: 'x()', comment: '' }, '```js|Demo\nx()\n```'],
    [{ title: '', language: '', code: 'x', comment: '' }, '```\nx\n```'],
    [{ title: 'a||b\n\nc ', language: 'py', code: 'x', comment: 'see @Ana Lee' }, 'see <@u_ana>\n```py|a b c\nx\n```'],
  ])('%j', (snippet, message) => {
    expect(snippetMessage(snippet, [{ id: 'u_ana', name: 'Ana Lee' }])).toBe(message);
  });
});
