import { addAttachments, ticketReady } from './ticket_rules';

describe('ticket rules', () => {
  it('ignores an attachment with the same name and size as one already added', () => {
    const a = { name: 'shot.png', size: 10 };
    expect(addAttachments([a], [{ name: 'shot.png', size: 10 }, { name: 'shot.png', size: 11 }])).toEqual([a, { name: 'shot.png', size: 11 }]);
  });

  it.each([
    [{ subject: 'S', assigneeRoleId: 'r', description: 'D' }, true],
    [{ subject: ' ', assigneeRoleId: 'r', description: 'D' }, false],
    [{ subject: 'S', assigneeRoleId: '', description: 'D' }, false],
    [{ subject: 'S', assigneeRoleId: 'r', description: '' }, false],
  ])('a ticket %j is ready: %s', (t, ready) => {
    expect(ticketReady(t)).toBe(ready);
  });
});
