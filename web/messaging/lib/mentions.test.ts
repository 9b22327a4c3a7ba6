import { decodeMentions, encodeMentions, type MentionCandidate } from './mentions';

const ANA: MentionCandidate = { id: 'u-ana', name: 'Ana' };
const ANA_LEE: MentionCandidate = { id: 'u_ana_lee', name: 'Ana Lee' };
const BO: MentionCandidate = { id: 'u-bo', name: 'Bo' };

describe('encodeMentions', () => {
  it.each([
    ['longest name wins', 'hi @Ana Lee!', [ANA, ANA_LEE], 'hi <@u_ana_lee>!'],
    ['longest wins whatever the candidate order', 'hi @Ana Lee', [ANA_LEE, ANA], 'hi <@u_ana_lee>'],
    ['shorter name when the longer is not written', 'hi @Ana, @Ana Lo', [ANA, ANA_LEE], 'hi <@u-ana>, <@u-ana> Lo'],
    ['a longer word is not a member', '@Anabel is here', [ANA, ANA_LEE], '@Anabel is here'],
    ['name followed by a dot-joined word stays text', '@Ana.x', [ANA], '@Ana.x'],
    ['name followed by a hyphen stays text', '@Ana-Maria', [ANA], '@Ana-Maria'],
    ['at the start and the end', '@Ana and @Bo', [ANA, BO], '<@u-ana> and <@u-bo>'],
    ['after punctuation', '(@Bo) "@Ana"', [ANA, BO], '(<@u-bo>) "<@u-ana>"'],
    ['across a line break', 'x\n@Bo\n', [BO], 'x\n<@u-bo>\n'],
    ['an e-mail address is not a mention', 'write to ana@Bo.dev or x.@Bo', [BO], 'write to ana@Bo.dev or x.@Bo'],
    ['after an underscore or a hyphen', 'a_@Bo a-@Bo', [BO], 'a_@Bo a-@Bo'],
    ['names are matched exactly', '@ana @BO', [ANA, BO], '@ana @BO'],
    ['a lone @ stays, a second @ starts a mention', '@ @@Bo', [BO], '@ @<@u-bo>'],
    ['no candidates', '@Ana', [], '@Ana'],
    ['candidates with an empty id or a blank name are dropped', '@Ana @ ', [{ id: '', name: 'Ana' }, { id: 'x', name: '  ' }], '@Ana @ '],
    ['an already stored mention is left alone', '<@u-ana> @Ana', [ANA], '<@u-ana> <@u-ana>'],
  ])('%s', (_name, text, candidates, want) => {
    expect(encodeMentions(text, candidates)).toBe(want);
  });
});

describe('decodeMentions', () => {
  const names: Record<string, string> = { 'u-ana': 'Ana', u_ana_lee: 'Ana Lee' };
  const nameOf = (id: string) => names[id] ?? id;

  it.each([
    ['known ids become names', 'hi <@u-ana> and <@u_ana_lee>', 'hi @Ana and @Ana Lee'],
    ['an unknown id becomes the id', 'hi <@ghost-1>', 'hi @ghost-1'],
    ['not a stored mention', '<@> <@a b> <u-ana> <@a.b>', '<@> <@a b> <u-ana> <@a.b>'],
  ])('%s', (_name, text, want) => {
    expect(decodeMentions(text, nameOf)).toBe(want);
  });

  it('round-trips through encodeMentions', () => {
    const candidates = [ANA, ANA_LEE];
    const typed = '@Ana Lee, ask @Ana about ana@x.dev';
    const stored = encodeMentions(typed, candidates);
    expect(stored).toBe('<@u_ana_lee>, ask <@u-ana> about ana@x.dev');
    expect(decodeMentions(stored, nameOf)).toBe(typed);
  });
});
