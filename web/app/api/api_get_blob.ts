import { getActiveOrganisation, getValidAccessToken } from '../auth';
import { ApiError } from './api_error';
import { unsafePathReason } from './api_path';
import { API_BASE_URL } from './config';
import { UNREACHABLE_MESSAGE } from './error_messages';
import { transport, type TransportResponse } from './transport';

/** Authenticated GET of a binary body (downloads, previews, exports); no refresh, no retry. */
export async function apiGetBlob(path: string, label: string, headers: Record<string, string> = {}): Promise<Blob> {
  const unsafe = unsafePathReason(path);
  if (unsafe) throw new ApiError(400, 'Invalid request path', `Invalid request path: ${unsafe}`, 'invalid_path');
  const token = await getValidAccessToken();
  const organisation = getActiveOrganisation();
  const sent: Record<string, string> = { ...headers };
  if (token) sent.Authorization = `Bearer ${token}`;
  if (organisation) sent['x-organisation-id'] = organisation;
  let response: TransportResponse;
  try {
    response = await transport()({ method: 'GET', url: API_BASE_URL + path, headers: sent });
  } catch {
    throw new ApiError(0, UNREACHABLE_MESSAGE);
  }
  if (response.status < 200 || response.status > 299) {
    const body = await response.text().catch(() => '');
    throw new ApiError(response.status, `${label} failed`, body.slice(0, 500));
  }
  try {
    return await response.blob();
  } catch {
    throw new ApiError(0, UNREACHABLE_MESSAGE);
  }
}
