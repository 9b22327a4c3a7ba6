import { phoneTitle, viewLabel } from './view_labels';

describe('view names', () => {
  it.each([
    ['home', 'Home'], ['channel', 'Channel'], ['files', 'Drive'], ['attendance', 'Overall Attendance'], ['my-projects', 'My Projects'],
    ['hr-dashboard', 'Hr dashboard'], ['canvas-board', 'Canvas board'], ['admin', 'Admin'], ['retired-view', 'Retired view'],
  ])('%s reads %s', (view, label) => expect(viewLabel(view)).toBe(label));

  it.each([['dm', 'Messages'], ['voice', 'Voice call'], ['payroll', 'Zentrova One']])('the phone header titles %s %s', (view, title) =>
    expect(phoneTitle(view)).toBe(title));
});
