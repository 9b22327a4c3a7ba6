import { notificationAge, presentNotification } from './presentation';
import { badgeLabel, windowTitle } from './unread_badge';

const CH = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';

it.each([
  [{ title: 'New message', body: `in channel ${CH}`, link: `/channels/${CH}` }, 'Mona Manager', { title: 'Message from Mona Manager', body: 'in #general' }],
  [{ title: 'New message', body: '', link: null }, null, { title: 'New message', body: '' }],
  [{ title: `Mentioned in channel ${CH}`, body: null, link: `/channels/${CH}` }, null, { title: 'Mentioned in #general', body: '' }],
])('%j by %s reads %j', (n, actor, want) =>
  expect(presentNotification(n, actor, [{ id: CH, name: 'general', type: 'public' }])).toEqual(want));

it.each([
  [30_000, 'now'],
  [5 * 60_000, '5m'],
  [3 * 3_600_000, '3h'],
])('%i ms old reads %s', (age, want) => expect(notificationAge(new Date(1e12 - age).toISOString(), 1e12)).toBe(want));

it.each([
  [0, '', 'Zentrova One'],
  [7, '7', '(7) Zentrova One'],
  [150, '99+', '(150) Zentrova One'],
])('%i unread: badge %j, title %s', (total, label, title) => {
  expect(badgeLabel(total)).toBe(label);
  expect(windowTitle(total)).toBe(title);
});
