import type { Application, Candidate, InterviewSession, JobOpening } from '../types';
import { addSuggestedSkills, closingInstant, emptyJobForm, jobBody, loadJob, saveStatus, validateJob, type JobForm } from './job_form';
import { filterJobs, isRemote, jobApplyLink, jobStatusActions, NO_JOB_FILTERS, postedAge } from './jobs';
import { textToRichText } from './rich_text';
import { inDateFilter, sessionsCsv } from './sessions';
import { talentCsv, talentRow, tenureText } from './talent';

const NOW = Date.parse('2026-06-15T12:00:00Z');
const DAY = 86_400_000;
const ago = (days: number) => new Date(NOW - days * DAY).toISOString();
const app = (stage: string, days: number, extra: Partial<Application> = {}): Application => ({ id: `a${days}`, candidateId: 'c', jobOpeningId: 'j', stage, createdAt: ago(days), ...extra });
const cand = (status: string, applications: Application[]): Candidate => ({ id: 'c', name: 'Ann', email: 'a@x.test', status, applications, createdAt: ago(10) });
const decision = (d: string, days: number, rationale = '') => ({ id: `d${days}`, applicationId: 'a', decision: d, rationale, createdAt: ago(days) });

describe('talent rows', () => {
  it.each<[string, Candidate, Partial<Record<'hired' | 'rejected' | 'onHold', boolean>> & { holdReason?: string }]>([
    ['newest decision hold', cand('screening', [app('screening', 3, { hiringDecision: decision('hold', 1, 'Budget') }), app('applied', 5, { hiringDecision: decision('offer', 4) })]), { onHold: true, hired: false, rejected: false, holdReason: 'Budget' }],
    ['one hired among rejected', cand('applied', [app('rejected', 3), app('hired', 5), app('rejected', 7)]), { hired: true, rejected: false, onHold: false }],
    ['archived', cand('archived', [app('applied', 3)]), { rejected: true, hired: false }],
    ['all rejected', cand('screening', [app('rejected', 3), app('rejected', 5)]), { rejected: true }],
    ['no applications', cand('applied', []), { rejected: false, hired: false, onHold: false }],
  ])('%s', (_name, candidate, want) => {
    expect(talentRow(candidate, NOW)).toMatchObject(want);
  });

  it.each([[45, '1 mo'], [365, '1 yrs'], [400, '1.1 yrs'], [29, '<1 mo'], [800, '2.2 yrs']])('tenure of %i days is %s', (days, text) => {
    expect(tenureText(ago(days), NOW)).toBe(text);
  });

  it('skills are distinct across applications, object forms read by name, skill or label', () => {
    const row = talentRow(cand('screening', [
      app('screening', 1, { screeningResult: { status: 'ai_generated', skillsFound: ['Go', { skill: 'SQL' }] } }),
      app('applied', 2, { screeningResult: { status: 'ai_generated', skillsFound: [{ name: 'Go' }, { label: 'AWS' }] } }),
    ]), NOW);
    expect(row.skills).toEqual(['Go', 'SQL', 'AWS']);
    expect(row.engagement).toBe('Medium');
  });

  it('the CSV quotes only where needed and guards formula-like texts', () => {
    const rows = [talentRow({ ...cand('applied', []), name: 'Doe, Jane', email: '=HYPERLINK("x")', source: 'x', phone: '+1 555' }, NOW)];
    expect(talentCsv(rows)).toBe('Name,Email,Phone,Location,Status,Role,Stage,Engagement\n"Doe, Jane","\'=HYPERLINK(""x"")",\'+1 555,,applied,,,Low');
  });
});

const job = (extra: Partial<JobOpening>): JobOpening => ({ id: 'j1', title: 'Dev', status: 'open', ...extra });

describe('job board', () => {
  it.each([
    ['Bengaluru', true],
    ['Remote', true],
    ['Pune', false],
  ])('a location list "Bengaluru, Remote" matches %s: %s', (place, match) => {
    expect(filterJobs([job({ location: 'Bengaluru, Remote' })], { ...NO_JOB_FILTERS, location: place })).toHaveLength(match ? 1 : 0);
  });

  it.each<[Partial<JobOpening>, boolean]>([
    [{ location: 'Bengaluru, Remote', workplaceType: 'Hybrid' }, false],
    [{ location: 'REMOTE', workplaceType: 'Hybrid' }, true],
    [{ location: 'Pune', workplaceType: 'Remote' }, true],
  ])('remote icon for %j: %s', (fields, remote) => expect(isRemote(fields)).toBe(remote));

  it.each([[0, 'today'], [1, '1 day ago'], [29, '29 days ago'], [45, '1 mo ago'], [400, '1 yr ago']])('posted %i days ago reads %s', (days, text) => {
    expect(postedAge(ago(days), NOW)).toBe(text);
  });

  it.each([
    ['draft', ['Publish']],
    ['on_hold', ['Mark as Open', 'Close Position']],
    ['open', ['Put On Hold', 'Close Position']],
  ])('a %s job offers %j', (status, labels) => expect(jobStatusActions(status).map((a) => a.label)).toEqual(labels));

  it.each<[Partial<JobOpening>, { id: string; slug?: string | null } | null, string | null]>([
    [{ slug: 'dev-1' }, { id: 'o1', slug: 'acme' }, 'https://careers.test/acme/dev-1'],
    [{ slug: 'dev-1' }, { id: 'o1', slug: null }, 'https://careers.test/apply/o1/j1'],
    [{ slug: null }, { id: 'o/1', slug: 'acme' }, 'https://careers.test/apply/o%2F1/j1'],
    [{ status: 'closed', slug: 'dev-1' }, { id: 'o1', slug: 'acme' }, null],
    [{ slug: 'dev-1' }, null, null],
  ])('apply link of %j in %j', (fields, organisation, link) => {
    expect(jobApplyLink(job(fields), { careersSite: 'https://careers.test/', organisation })).toBe(link);
  });
});

describe('job form', () => {
  const ready = (extra: Partial<JobForm> = {}): JobForm => ({ ...emptyJobForm(), title: 'Dev', departmentChoice: 'name:Design', location: 'Pune', workplaceType: 'Remote', employmentType: 'Contract', ...extra });
  const html = { description: '<p>x</p>', requirements: '<p>y</p>' };

  it.each<[string, Partial<JobForm>, boolean, Record<string, string>]>([
    ['empty title', { title: ' ' }, false, { title: 'Job title is required' }],
    ['custom department without a name', { departmentChoice: 'custom' }, false, { department: 'Department is required' }],
    ['no location, types', { location: '', workplaceType: '', employmentType: '' }, false, { location: 'Location is required', workplaceType: 'Workplace type is required', employmentType: 'Employment type is required' }],
    ['salary 90000 over 50000', { salaryMin: '90000', salaryMax: '50000' }, false, { salary: 'Minimum salary cannot exceed maximum' }],
    ['experience 5 over 2', { minExp: '5', maxExp: '2' }, false, { experience: 'Minimum experience cannot exceed maximum' }],
    ['experience bounds ignored when entry level', { minExp: '5', maxExp: '2', entryLevel: true }, false, {}],
    ['no vacancy', { vacancies: '0' }, false, { vacancies: 'At least one vacancy is required' }],
    ['a bad date', { closingDate: '2026-02-31x' }, false, { closingDate: 'Enter a valid date' }],
  ])('%s', (_name, fields, publishing, errors) => {
    expect(validateJob(ready(fields), html, publishing)).toEqual(errors);
  });

  it('publishing asks for the description and requirements', () => {
    expect(validateJob(ready(), { description: null, requirements: null }, true)).toEqual({
      description: 'Job description is required to publish', requirements: 'Requirements are required to publish',
    });
  });

  it.each<[Partial<JobOpening>, Partial<JobForm>]>([
    [{ departmentId: 'd1', departmentName: 'Platform' }, { departmentChoice: 'id:d1', customDepartment: '' }],
    [{ departmentName: 'design' }, { departmentChoice: 'name:Design' }],
    [{ departmentName: 'Platform' }, { departmentChoice: 'custom', customDepartment: 'Platform' }],
    [{ salaryMin: null, salaryMax: 5, vacancies: null, priority: null, salaryPeriod: 'weekly' }, { salaryMin: '', salaryMax: '5', vacancies: '1', priority: 'medium', salaryPeriod: 'annual' }],
    [{ closingDate: '2026-07-01T18:29:59.000Z', status: 'open' }, { closingDate: '2026-07-01', publish: true }],
    [{ status: 'on_hold' }, { publish: false }],
  ])('loads %j', (fields, want) => expect(loadJob(job(fields))).toMatchObject(want));

  it('a create leaves out missing parts; an edit sends them as null', () => {
    const form = ready({ departmentChoice: 'name:Design', recruiterId: '' });
    const ctx = { status: 'draft', departments: [], description: null, requirements: null };
    const created = jobBody(form, { ...ctx, mode: 'create' });
    expect(created).not.toHaveProperty('departmentId');
    expect(created).not.toHaveProperty('recruiterId');
    expect(created.departmentName).toBe('Design');
    const edited = jobBody(form, { ...ctx, mode: 'edit' });
    expect(edited).toMatchObject({ departmentId: null, recruiterId: null, vacancies: 1 });
  });

  it('numbers lose their fraction; the department by id sends its name', () => {
    const body = jobBody(ready({ departmentChoice: 'id:d1', salaryMin: ' 12.9 ', salaryMax: 'abc', vacancies: '' }), {
      mode: 'create', status: 'open', departments: [{ id: 'd1', name: 'Platform' }], description: '<p>x</p>', requirements: null,
    });
    expect(body).toMatchObject({ departmentId: 'd1', departmentName: 'Platform', salaryMin: 12, salaryMax: null, vacancies: 1, status: 'open' });
  });

  it('the closing day is sent at 23:59:59 local time', () => {
    const iso = closingInstant('2026-07-01')!;
    const local = new Date(iso);
    expect([local.getFullYear(), local.getMonth(), local.getDate(), local.getHours(), local.getMinutes(), local.getSeconds()]).toEqual([2026, 6, 1, 23, 59, 59]);
  });

  it.each<['draft' | 'main', boolean, string | null, string]>([
    ['draft', true, 'open', 'draft'],
    ['main', true, 'draft', 'open'],
    ['main', false, null, 'draft'],
    ['main', false, 'on_hold', 'on_hold'],
    ['main', false, 'closed', 'closed'],
  ])('the %s button with publish %s on a %s job saves %s', (button, publish, current, status) => {
    expect(saveStatus(button, ready({ publish }), current)).toBe(status);
  });

  it.each<[string[], string, string[], number]>([
    [['react'], '1. React\n2. Go, Rust\n- • Docker', ['react', 'Go', 'Rust', 'Docker'], 4],
    [[], '\n\n', [], 0],
    [Array.from({ length: 39 }, (_, i) => `s${i}`), 'A\nB', [...Array.from({ length: 39 }, (_, i) => `s${i}`), 'A'], 2],
  ])('"Add skills" to %j from %j', (current, text, skills, counted) => {
    expect(addSuggestedSkills(current, text)).toEqual({ skills, suggested: counted });
  });
});

describe('text to rich text', () => {
  it.each([
    ['## Role\n- one\n- two\n\n- three', '<h2>Role</h2><ul><li><p>one</p></li><li><p>two</p></li></ul><ul><li><p>three</p></li></ul>'],
    ['1. a\n2) b\nplain', '<ol><li><p>a</p></li><li><p>b</p></li></ol><p>plain</p>'],
    ['<b>x</b> & "y"', '<p>&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;</p>'],
    ['**bold** *it* `code`', '<p><strong>bold</strong> <em>it</em> <code>code</code></p>'],
    ['### Small', '<h3>Small</h3>'],
    ['  \n ', '<p></p>'],
  ])('%j', (text, htmlOut) => expect(textToRichText(text)).toBe(htmlOut));
});

describe('sessions', () => {
  const at = (iso: string): InterviewSession => ({ id: 's', candidateId: 'c', status: 'scheduled', scheduledAt: new Date(iso).toISOString(), durationMin: 30 });
  const now = new Date(2026, 5, 15, 15, 0);
  it.each<[string, InterviewSession, string, boolean]>([
    ['08:00 today at 15:00', at('2026-06-15T08:00:00'), 'week', true],
    ['7 days and a minute ahead', at(new Date(now.getTime() + 7 * DAY + 60_000).toString()), 'week', false],
    ['exactly 7 days ahead', at(new Date(now.getTime() + 7 * DAY).toString()), 'week', true],
    ['yesterday', at('2026-06-14T23:00:00'), 'week', false],
    ['08:00 today', at('2026-06-15T08:00:00'), 'today', true],
    ['next month', at('2026-07-01T08:00:00'), 'month', false],
    ['unscheduled', { id: 's', candidateId: 'c', status: 'scheduled' }, 'today', false],
  ])('%s passes %s: %s', (_name, session, filter, passes) => {
    expect(inDateFilter(session, filter as never, now)).toBe(passes);
  });

  it('the CSV leaves the time of an unscheduled session empty and labels status and result', () => {
    const csv = sessionsCsv([{ id: 's', candidateId: 'c', candidate: { name: '@bob', email: 'b@x' }, status: 'cancelled', result: 'no_show', resultNotes: 'late, again', interviewType: 'video' }]);
    expect(csv.split('\n')[1]).toBe(`'@bob,b@x,,video,Unscheduled,,Cancelled,No show,"late, again"`);
  });
});
