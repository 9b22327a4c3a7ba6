import { readEmailFrom, writeEmailFrom } from './email_from';

describe('reading a stored sender', () => {
  it.each([
    ['a quoted name and an address', '"Acme Works" <noreply@acme.test>', 'Acme Works', 'noreply@acme.test'],
    ['a bare address', 'noreply@acme.test', '', 'noreply@acme.test'],
    ['an unquoted name', 'Acme Works <noreply@acme.test>', 'Acme Works', 'noreply@acme.test'],
    ['blanks around every part', '  " Acme Works "   < noreply@acme.test >  ', 'Acme Works', 'noreply@acme.test'],
    ['an empty quoted name', '"" <noreply@acme.test>', '', 'noreply@acme.test'],
    ['no blank before the bracket', 'Acme<noreply@acme.test>', '', 'Acme<noreply@acme.test>'],
    ['a name holding a quote', '"Ac"me" <noreply@acme.test>', '', '"Ac"me" <noreply@acme.test>'],
    ['nested brackets', '"Acme" <<noreply@acme.test>>', '', '"Acme" <<noreply@acme.test>>'],
    ['an empty value', '', '', ''],
    ['nothing stored', null, '', ''],
  ])('%s', (_case, stored, name, address) => {
    expect(readEmailFrom(stored)).toEqual({ name, address });
  });
});

describe('writing a sender', () => {
  it.each([
    ['a name and an address', 'Acme Works', 'noreply@acme.test', '"Acme Works" <noreply@acme.test>'],
    ['blanks trimmed', '  Acme Works ', ' noreply@acme.test ', '"Acme Works" <noreply@acme.test>'],
    ['no name → the bare address', '', 'noreply@acme.test', 'noreply@acme.test'],
    ['a blank name → the bare address', '   ', ' noreply@acme.test', 'noreply@acme.test'],
    ['quotes and brackets stripped from the name', '"Acme" <Works>', 'noreply@acme.test', '"Acme Works" <noreply@acme.test>'],
    ['backslashes stripped from the name', 'Acme\\ Works\\', 'noreply@acme.test', '"Acme Works" <noreply@acme.test>'],
    ['a name of only quotes → the bare address', '""<>', 'noreply@acme.test', 'noreply@acme.test'],
  ])('%s', (_case, name, address, stored) => {
    expect(writeEmailFrom(name, address)).toBe(stored);
  });

  it.each([
    ['Acme Works', 'noreply@acme.test'],
    ['', 'noreply@acme.test'],
    ['Support — Zentrova One', 'help@zentrova.test'],
  ])('what it writes reads back the same (%s)', (name, address) => {
    expect(readEmailFrom(writeEmailFrom(name, address))).toEqual({ name, address });
  });
});
