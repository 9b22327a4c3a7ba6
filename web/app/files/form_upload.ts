import { ApiError, API_BASE_URL, errorFromResponse, jsonFromResponse, UNREACHABLE_MESSAGE } from '../api';
import { getActiveOrganisation, getValidAccessToken } from '../auth';
import { uploadNetwork } from './upload_network';
import { uploadName, type DrivePlacement, type FileRecord, type UploadTarget } from './types';

/**
 * The fallback upload through the API server: one multipart form, with the
 * session and organisation. No progress, no cancelling.
 */
export async function formUpload(file: Blob, target: UploadTarget | undefined, placement: DrivePlacement): Promise<FileRecord> {
  const headers: Record<string, string> = {};
  const token = await getValidAccessToken();
  const organisation = getActiveOrganisation();
  if (token) headers.Authorization = `Bearer ${token}`;
  if (organisation) headers['x-organisation-id'] = organisation;
  const form = new FormData();
  form.append('file', file, uploadName(file));
  if (target) {
    form.append('resourceType', target.resourceType);
    form.append('resourceId', target.resourceId);
    if (target.workspaceId) form.append('workspaceId', target.workspaceId);
    if (target.metadata) form.append('metadata', JSON.stringify(target.metadata));
  }
  if (placement.folderId) form.append('folderId', placement.folderId);
  if (placement.driveId) form.append('driveId', placement.driveId);
  let response;
  try {
    response = await uploadNetwork().postForm(`${API_BASE_URL}/files/upload`, form, headers);
  } catch {
    throw new ApiError(0, UNREACHABLE_MESSAGE);
  }
  if (response.status < 200 || response.status > 299) throw await errorFromResponse(response);
  return (await jsonFromResponse(response)) as FileRecord;
}
