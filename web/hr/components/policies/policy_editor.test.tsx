import { useState } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import { PolicyEditor, cleanHtml, withScheme } from './policy_editor';

function Harness({ initial = '', onBody }: { initial?: string; onBody: (b: string) => void }) {
  const [body, setBody] = useState(initial);
  return (
    <PolicyEditor
      body={body}
      setBody={(b) => {
        setBody(b);
        onBody(b);
      }}
      title=""
      effectiveDate="2026-03-05"
      brand="acme"
    />
  );
}

it('reports the surface in the stored format after each input and counts its words', () => {
  const bodies: string[] = [];
  render(<Harness onBody={(b) => bodies.push(b)} />);
  expect(screen.getByText(/Write the policy content here\./)).toBeTruthy();
  const surface = screen.getByRole('textbox', { name: 'Policy content' });
  surface.innerHTML = '<div style="color: rgb(300, 0, 0)" onclick="x()">Hello <b>big</b> world</div>';
  fireEvent.input(surface);
  expect(bodies.at(-1)).toBe('<p><font color="#ff0000">Hello <b>big</b> world</font></p>');
  expect(screen.getByText('Word count: 3')).toBeTruthy();
  expect(screen.queryByText(/Write the policy content here\./)).toBeNull();
  // The preview frame: the brand's first letter, the brand, the blank title and the date.
  expect(screen.getByText('A')).toBeTruthy();
  expect(screen.getByText('Untitled policy')).toBeTruthy();
  expect(screen.getByText('Version: 1.0  |  Effective Date: 05 Mar 2026', { normalizer: (t) => t })).toBeTruthy();
});

it('loads a stored body once, without anything outside the format', () => {
  render(<Harness initial={'<p>Kept</p><img src=x onerror="alert(1)"><script>alert(2)</script>'} onBody={() => undefined} />);
  const surface = screen.getByRole('textbox', { name: 'Policy content' });
  expect(surface.innerHTML).toBe('<p>Kept</p>');
});

it('loads a plain body line by line', () => {
  render(<Harness initial={'Dear Name & co\nBye'} onBody={() => undefined} />);
  expect(screen.getByRole('textbox', { name: 'Policy content' }).innerHTML).toBe('<p>Dear Name &amp; co</p><p>Bye</p>');
});

it.each([
  ['example.com/handbook', 'https://example.com/handbook'],
  [' http://a.test ', 'http://a.test'],
  ['mailto:hr@acme.test', 'mailto:hr@acme.test'],
  ['javascript:alert(1)', 'https://javascript:alert(1)'],
])('a link typed as %s targets %s', (typed, target) => {
  expect(withScheme(typed)).toBe(target);
});

it('pasted HTML keeps only the format', () => {
  expect(cleanHtml('<p onclick="x()">Hi<script>bad()</script> <a href="data:x">there</a></p>')).toBe('<p>Hi there</p>');
});
