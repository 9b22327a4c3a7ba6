import { EMAIL_SETUP_DEFAULTS, emailSetupInput, emailSetupPort, emailSetupProblem, type EmailSetupForm } from './email_setup_form';

const complete: EmailSetupForm = {
  host: 'smtp.acme.test', port: '587', secure: false, user: 'mailer', pass: 'secret', fromName: '', fromAddress: 'noreply@acme.test',
};

describe('the set-up checks', () => {
  it.each<[string, Partial<EmailSetupForm>, string | null]>([
    ['a complete form passes', {}, null],
    ['an empty host', { host: '   ' }, 'SMTP host is required'],
    ['an empty host and an empty port give only the host', { host: '', port: '' }, 'SMTP host is required'],
    ['an empty form gives the host first', { ...EMAIL_SETUP_DEFAULTS, port: '' }, 'SMTP host is required'],
    ['port 0', { port: '0' }, 'Valid port number is required'],
    ['port 70000', { port: '70000' }, 'Valid port number is required'],
    ['an empty port', { port: '' }, 'Valid port number is required'],
    ['a port in words', { port: 'smtp' }, 'Valid port number is required'],
    ['a fractional port', { port: '25.5' }, 'Valid port number is required'],
    ['port 65535 passes', { port: '65535' }, null],
    ['port 1 passes', { port: '1' }, null],
    ['an empty address before the user', { fromAddress: ' ', user: '' }, 'From email address is required'],
    ['an empty user before the password', { user: ' ', pass: '' }, 'SMTP username is required'],
    ['a blank password', { pass: '   ' }, 'SMTP password is required'],
  ])('%s', (_case, change, problem) => {
    expect(emailSetupProblem({ ...complete, ...change })).toBe(problem);
  });
});

describe('the port as typed', () => {
  it.each([
    ['587', 587],
    [' 2525 ', 2525],
    ['', 0],
    ['12abc', 0],
    ['-25', 0],
    ['1e3', 0],
  ])('%j → %i', (text, port) => expect(emailSetupPort(text)).toBe(port));
});

describe('what the dialog saves', () => {
  it('trims the texts, writes the sender, turns the provider on and keeps the password as typed', () => {
    expect(
      emailSetupInput({ host: ' smtp.acme.test ', port: ' 465 ', secure: true, user: ' mailer ', pass: ' p@ss ', fromName: ' "Acme" ', fromAddress: ' noreply@acme.test ' }),
    ).toEqual({ host: 'smtp.acme.test', port: 465, secure: true, user: 'mailer', pass: ' p@ss ', from: '"Acme" <noreply@acme.test>', enabled: true });
  });

  it('starts on port 587, not secure', () => {
    expect(EMAIL_SETUP_DEFAULTS).toMatchObject({ port: '587', secure: false });
  });
});
