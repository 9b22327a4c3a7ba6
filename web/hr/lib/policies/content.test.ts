// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { bodyFromPlainText, parsePolicy, policyPlainText, policyWordCount, serialisePolicy } from './content';

const surface = (html: string) => {
  const root = document.createElement('div');
  root.innerHTML = html;
  return root;
};

describe('serialising an editing surface', () => {
  it.each([
    ['an out-of-range rgb colour is capped', '<p><span style="color: rgb(300, 0, 0)">Red</span></p>', '<p><font color="#ff0000">Red</font></p>'],
    ['script and onclick are dropped', '<p onclick="steal()">Hi<script>steal()</script> <b onclick="x()">there</b></p>', '<p>Hi <b>there</b></p>'],
    ['a javascript: link stays plain text', '<p><a href="javascript:alert(1)">click</a></p>', '<p>click</p>'],
    ['a data: link stays plain text', '<p><a href="data:text/html,x">d</a></p>', '<p>d</p>'],
    ['an https link is kept, its quotes escaped', '<p><a href=" https://example.com/a?b=1 ">site</a></p>', '<p><a href="https://example.com/a?b=1">site</a></p>'],
    ['a mailto link is kept', '<p><a href="mailto:hr@acme.test">mail</a></p>', '<p><a href="mailto:hr@acme.test">mail</a></p>'],
    ['a DIV holding a P and loose text', '<div><p>One</p>Loose</div>', '<p>One</p><p>Loose</p>'],
    ['"a < b" is escaped', '<p>a &lt; b &amp; c</p>', '<p>a &lt; b &amp; c</p>'],
    ['headings map to two levels with alignment', '<h1 style="text-align: center">A</h1><h4 align="right">B</h4><h2 style="text-align:left">C</h2>', '<h2 style="text-align: center">A</h2><h3 style="text-align: right">B</h3><h2>C</h2>'],
    ['styles, line breaks and a divider', '<p><strong>B</strong><em>I</em><ins>U</ins><del>S</del>x<br>y</p><hr>', '<p><b>B</b><i>I</i><u>U</u><s>S</s>x\ny</p><hr/>'],
    ['a list keeps only items, loose text becomes an item', '<ul><li>One</li>Two<p>x</p></ul>', '<ul><li>One</li><li>Two</li></ul>'],
    ['a table keeps rows of cells from its sections', '<table><thead><tr><th>H</th></tr></thead><tbody><tr><td>C</td></tr></tbody><caption>no</caption></table>', '<table><tr><th>H</th></tr><tr><td>C</td></tr></table>'],
    ['a colour equal to the one around it is not repeated', '<p><font color="#ABC">a<span style="color:#abc">b</span></font></p>', '<p><font color="#abc">ab</font></p>'],
    ['loose text at block level becomes a paragraph, blank text none', 'Hello\n  <p>x</p>  ', '<p>Hello\n  </p><p>x</p>'],
    ['loose text and a link beside it make one paragraph', 'Read the <a href="https://a.test">handbook</a> now<p>Next</p>', '<p>Read the <a href="https://a.test">handbook</a> now</p><p>Next</p>'],
    ['a loose element with its own colour keeps it', '<b style="color:#123456">Bold</b><h2>H</h2>', '<p><font color="#123456"><b>Bold</b></font></p><h2>H</h2>'],
    ['colour, link and style tag in that order', '<p><a href="https://a.test" style="color:#112233"><b>x</b></a></p>', '<p><font color="#112233"><a href="https://a.test"><b>x</b></a></font></p>'],
  ])('%s', (_name, html, stored) => {
    expect(serialisePolicy(surface(html))).toBe(stored);
  });

  it('parses back what it serialised', () => {
    const stored = serialisePolicy(surface('<h2>Title</h2><p>Read <b>this</b> &lt;now&gt; <a href="https://a.test">here</a></p><ol><li>a</li></ol>'));
    expect(parsePolicy(stored)).toEqual([
      { type: 'h2', align: 'left', runs: [expect.objectContaining({ text: 'Title' })] },
      {
        type: 'paragraph', align: 'left', runs: [
          expect.objectContaining({ text: 'Read ', bold: false }),
          expect.objectContaining({ text: 'this', bold: true }),
          expect.objectContaining({ text: ' <now> ', bold: false }),
          expect.objectContaining({ text: 'here', link: 'https://a.test' }),
        ],
      },
      { type: 'list', ordered: true, items: [[expect.objectContaining({ text: 'a' })]] },
    ]);
  });
});

describe('plain text of a body', () => {
  it.each([
    ['a body without tags is returned as it is', 'Line one\n\n\n\nLine two  ', 'Line one\n\n\n\nLine two  '],
    ['paragraphs with empty ones between keep at most one empty line', '<p>One</p><p></p><p></p><p>Two</p><p></p><p>Three</p>', 'One\n\nTwo\n\nThree'],
    ['lists, dividers and cells', '<ul><li>a</li><li>b</li></ul><hr/><table><tr><th>H</th><td>C</td></tr></table>', `• a\n• b\n\n${'─'.repeat(20)}\n H C`],
    ['entities are decoded', '<p>a &lt; b &amp;&nbsp;c &#65;&#x42; &quot;q&quot; &apos;</p>', 'a < b & c AB "q" \''],
  ])('%s', (_name, body, text) => {
    expect(policyPlainText(body)).toBe(text);
  });

  it('counts white-space separated words', () => {
    expect(policyWordCount('<p>One two</p><p>three</p>')).toBe(3);
    expect(policyWordCount('')).toBe(0);
  });
});

describe('parsing for display', () => {
  it('keeps "a < b" as text and alignment from the style', () => {
    expect(parsePolicy('<p style="text-align: justify">a &lt; b</p>')).toEqual([{ type: 'paragraph', align: 'justify', runs: [expect.objectContaining({ text: 'a < b' })] }]);
  });

  it('drops links of other schemes and non-hex colours, restores styles on close', () => {
    const [block] = parsePolicy('<p><a href="javascript:x">a</a><font color="red">b</font><i>c</i>d</p>');
    expect(block).toEqual({
      type: 'paragraph', align: 'left', runs: [
        expect.objectContaining({ text: 'ab', link: null, color: null, italic: false }),
        expect.objectContaining({ text: 'c', italic: true }),
        expect.objectContaining({ text: 'd', italic: false }),
      ],
    });
  });

  it('closes unclosed lists and tables at the end and marks head cells', () => {
    expect(parsePolicy('<ul><li>a<li>b')).toEqual([{ type: 'list', ordered: false, items: [[expect.objectContaining({ text: 'a' })], [expect.objectContaining({ text: 'b' })]] }]);
    expect(parsePolicy('<table><tr><th>H</th><td>C')).toEqual([
      { type: 'table', rows: [[{ head: true, runs: [expect.objectContaining({ text: 'H' })] }, { head: false, runs: [expect.objectContaining({ text: 'C' })] }]] },
    ]);
  });

  it('takes a line break and a divider', () => {
    expect(parsePolicy('<p>a<br>b</p><hr/>')).toEqual([{ type: 'paragraph', align: 'left', runs: [expect.objectContaining({ text: 'a\nb' })] }, { type: 'divider' }]);
  });
});

describe('a version typed as plain text', () => {
  it.each([
    ['text without "<" is sent as typed', 'Dear all,\n\nRead this.', 'Dear all,\n\nRead this.'],
    ['"<Employee Name>" is escaped, one paragraph per blank-line block', 'Dear <Employee Name>,\nwelcome\n\n\nBye & thanks', '<p>Dear &lt;Employee Name&gt;,\nwelcome</p><p>Bye &amp; thanks</p>'],
  ])('%s', (_name, typed, sent) => {
    expect(bodyFromPlainText(typed)).toBe(sent);
  });

  it('shows the text typed, tag-like words included', () => {
    expect(parsePolicy(bodyFromPlainText('Dear <Employee Name>,\n\nBye')).map((b) => ('runs' in b ? b.runs.map((r) => r.text).join('') : ''))).toEqual(['Dear <Employee Name>,', 'Bye']);
  });
});
