// A meeting made on the development server by another member, as a colleague would schedule one.
import { API_URL, members, totpCode } from './server';

export const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

async function post(path: string, body: unknown, headers: Record<string, string> = {}) {
  const res = await fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

/** The seeded organisation has one member of the plain member role: Mike Member. */
async function plainMemberId(accessToken: string): Promise<string> {
  const res = await fetch(`${API_URL}/organisations/${ACME}/members`, { headers: { authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME } });
  if (!res.ok) throw new Error(`members: ${res.status}`);
  const list = (await res.json()) as { userId: string; role: { roleCategory: string } }[];
  const found = list.filter((m) => m.role.roleCategory === 'member');
  if (found.length !== 1) throw new Error(`expected one plain member, found ${found.length}`);
  return found[0]!.userId;
}

/** Mona Manager signs in over the API, makes a video meeting with Mike Member invited and joins it; answers its id. */
export async function meetingFromMona(title: string): Promise<string> {
  const login = await post('/auth/login', { email: members.manager.email, password: members.manager.password });
  const { tokens } = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(members.manager.totp) });
  const headers = { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME };
  const mike = await plainMemberId(tokens.accessToken);
  const meeting = await post('/meetings', { title, inviteeIds: [mike] }, headers);
  // Only those who joined are in it: Mona is; Mike is invited but has not joined.
  const joined = await fetch(`${API_URL}/meetings/${encodeURIComponent(meeting.id)}/join`, { method: 'POST', headers });
  if (!joined.ok) throw new Error(`join: ${joined.status}`);
  return meeting.id as string;
}
