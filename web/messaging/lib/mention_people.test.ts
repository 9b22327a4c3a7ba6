import { decodeMentions, encodeMentions } from './mentions';

describe('mentions', () => {
  const people = [{ id: '1', name: 'Ann' }, { id: '2', name: 'Ann Lee' }, { id: '3', name: ' ' }, { name: 'Nobody' }];
  it.each([
    ['Hi @Ann Lee and @Ann', 'Hi <@2> and <@1>'],
    ['mail ann@Ann.com', 'mail ann@Ann.com'],
    ['@Annie is not Ann', '@Annie is not Ann'],
    ['(@Ann)', '(<@1>)'],
    ['@Nobody', '@Nobody'],
  ])('encodes %j as %j', (text, want) => expect(encodeMentions(text, people)).toBe(want));

  it('decodes ids back to names', () => {
    expect(decodeMentions('Hi <@2> and <@x_9>', (id) => (id === '2' ? 'Ann Lee' : 'Someone'))).toBe('Hi @Ann Lee and @Someone');
  });
});
