import { inlineSource, type InlineNode } from './inline_nodes';
import { parseInline } from './inline_parser';

/** A compact picture of the nodes: text as is, the rest as tags. */
function show(nodes: InlineNode[]): string {
  return nodes
    .map((n) => {
      switch (n.kind) {
        case 'text':
          return n.text;
        case 'code':
          return `<code>${n.code}</code>`;
        case 'emphasis':
          return `<${n.style}>${show(n.children)}</${n.style}>`;
        case 'link':
          return `<link ${n.url}>${n.label}</link>`;
        case 'url':
          return `<url ${n.url}>`;
        case 'mention':
          return `<mention ${n.userId}>`;
        case 'nameMention':
          return `<name ${n.name}>`;
      }
    })
    .join('');
}

describe('inline rules', () => {
  it.each([
    // emphasis
    ['**bold** and *it*', '<bold>bold</bold> and <italic>it</italic>'],
    ['***both***', '<boldItalic>both</boldItalic>'],
    ['~one~ and ~~two~~', '<strike>one</strike> and <strike>two</strike>'],
    ['a * b', 'a * b'],
    ['****', '****'],
    ['**', '**'],
    ['*a**b*', '<italic>a**b</italic>'],
    ['*a\nb*', '*a\nb*'],
    ['**a\nb**', '<bold>a\nb</bold>'],
    ['**a *b* c**', '<bold>a <italic>b</italic> c</bold>'],
    ['~~a **b** c~~', '<strike>a <bold>b</bold> c</strike>'],
    ['**a*', '*<italic>a</italic>'],
    ['2*3*4', '2<italic>3</italic>4'],
    // code before emphasis, links and mentions
    ['`**not bold**`', '<code>**not bold**</code>'],
    ['```a `b` c```', '<code>a `b` c</code>'],
    ['``', '``'],
    ['`a\nb`', '`a\nb`'],
    ['```x', '```x'],
    ['*`a*b`*', '<italic>`a</italic>b`*'],
    ['`<@u1>` <@u1>', '<code><@u1></code> <mention u1>'],
    // links and addresses
    ['[docs](https://x.dev/a?b=1)', '<link https://x.dev/a?b=1>docs</link>'],
    ['see http://x.dev/p, ok', 'see <url http://x.dev/p,> ok'],
    ['(https://x.dev)', '(<url https://x.dev>)'],
    ['[a b](http://x.dev/a b)', '[a b](<url http://x.dev/a> b)'],
    ['[a\nb](http://x.dev)', '[a\nb](<url http://x.dev>)'],
    ['[**a**](http://x.dev)', '<link http://x.dev>**a**</link>'],
    ['**[a](http://x.dev)**', '<bold><link http://x.dev>a</link></bold>'],
    // mentions
    ['hi <@u_1-x>!', 'hi <mention u_1-x>!'],
    ['<@> <@a b>', '<@> <<name a> b>'],
    ['a@b.c-d_e!', 'a<name b.c-d_e>!'],
    ['@', '@'],
    ['@José', '<name José>'],
  ])('%j', (text, want) => {
    expect(show(parseInline(text))).toBe(want);
  });
});

describe('links are http and https only', () => {
  it.each([
    ['[x](javascript:alert(1))'],
    ['javascript:alert(1)'],
    ['[x](data:text/html,hi)'],
    ['data:text/html;base64,PHNjcmlwdD4='],
    ['[x](file:///etc/passwd)'],
    ['file:///etc/passwd'],
    ['[x](HTTP://x.dev)'],
    ['[x](//x.dev)'],
    ['[x](ftp://x.dev)'],
    ['[x]( http://x.dev)'],
  ])('%s stays text', (text) => {
    const nodes = parseInline(text);
    expect(nodes.some((n) => n.kind === 'link')).toBe(false);
    for (const n of nodes) if (n.kind === 'url') expect(n.url).toMatch(/^https?:\/\//);
    expect(inlineSource(nodes)).toBe(text);
  });
});

describe('work grows linearly with the input', () => {
  const ADVERSARIAL = [
    ['unclosed stars', '*a '],
    ['unclosed double stars', '**a '],
    ['triple stars', '***a'],
    ['tildes', '~x ~~y '],
    ['backticks', '`a ```b '],
    ['backticks split by line breaks', '`a\n'],
    ['brackets', '[a '],
    ['brackets without a url', '[a](x '],
    ['brackets with a blank in the url', '[a](http://x y '],
    ['stored mention starts', '<@aa '],
    ['mixed', '*~`[**~~```<@h '],
  ] as const;

  function stepsFor(unit: string, bytes: number): number {
    const meter = { steps: 0 };
    parseInline(unit.repeat(Math.ceil(bytes / unit.length)), meter);
    return meter.steps;
  }

  it.each(ADVERSARIAL)('%s: doubling the input at most doubles the steps', (_name, unit) => {
    const small = stepsFor(unit, 100_000);
    const large = stepsFor(unit, 200_000);
    expect(large / small).toBeLessThan(2.1);
    expect(large).toBeLessThan(200_000 * 12);
  });
});
