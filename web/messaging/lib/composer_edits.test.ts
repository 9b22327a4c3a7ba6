import { filterCommands, filterMembers, mentionQueryAt, moveHighlight, slashQuery, takeMention, toggleMarker } from './composer_edits';

describe('marker toggles', () => {
  it.each([
    ['wraps a selection', 'say hi', 4, 6, '**', 'say **hi**', 6, 8],
    ['unwraps a selection holding its markers', 'say **hi**', 4, 10, '**', 'say hi', 4, 6],
    ['unwraps markers around the selection', 'say **hi**', 6, 8, '**', 'say hi', 4, 6],
    ['puts the caret between two markers on an empty selection', 'ab', 1, 1, '~~', 'a~~~~b', 3, 3],
    ['removes single stars selected with the word', 'a *b* c', 2, 5, '*', 'a b c', 2, 3],
    ['does not read bold as italic (inside)', '**b**', 0, 5, '*', '***b***', 1, 6],
    ['does not read bold as italic (outside)', '**b**', 2, 3, '*', '***b***', 3, 4],
  ])('%s', (_name, text, start, end, marker, out, selStart, selEnd) => {
    expect(toggleMarker(text, start, end, marker)).toEqual({ text: out, selectionStart: selStart, selectionEnd: selEnd });
  });

  it('wraps and then unwraps the same word', () => {
    const once = toggleMarker('hello world', 6, 11, '**');
    const twice = toggleMarker(once.text, once.selectionStart, once.selectionEnd, '**');
    expect(once.text).toBe('hello **world**');
    expect(twice).toEqual({ text: 'hello world', selectionStart: 6, selectionEnd: 11 });
  });
});

describe('mention query', () => {
  it.each([
    ['hi @an', 6, { at: 3, typed: 'an' }],
    ['@', 1, { at: 0, typed: '' }],
    ['a\n@Ana.L', 8, { at: 2, typed: 'Ana.L' }],
    ['mail a@b', 8, null],
    ['@an x', 5, null],
  ])('%j at %i', (text, caret, query) => {
    expect(mentionQueryAt(text, caret)).toEqual(query);
  });

  it('lists at most six members whose name holds the typed part, ignoring case', () => {
    const members = ['Ana Lee', 'Dan', 'Bo', 'Jana', 'Nan', 'Ann', 'Xan', 'Zan'].map((name) => ({ id: name, name }));
    expect(filterMembers(members, 'AN').map((m) => m.name)).toEqual(['Ana Lee', 'Dan', 'Jana', 'Nan', 'Ann', 'Xan']);
  });

  it('replaces "@" and the typed part, keeping the text after the caret', () => {
    expect(takeMention('hi @an and', 6, { at: 3, typed: 'an' }, 'Ana Lee')).toEqual({
      text: 'hi @Ana Lee  and', selectionStart: 12, selectionEnd: 12,
    });
  });
});

describe('slash commands', () => {
  it.each([
    ['/re', ['/remind']],
    ['/', ['/task', '/remind', '/meeting', '/poll']],
    ['/RE', ['/remind']],
  ])('%s lists %j', (text, commands) => {
    expect(filterCommands(slashQuery(text)!).map((c) => c.command)).toEqual(commands);
  });

  it.each(['/re x', 'x/re', ' /re'])('%j opens no list', (text) => expect(slashQuery(text)).toBeNull());
});

it('moves the highlight, wrapping at both ends', () => {
  expect([moveHighlight(2, 1, 3), moveHighlight(0, -1, 3), moveHighlight(0, 1, 0)]).toEqual([0, 2, 0]);
});
