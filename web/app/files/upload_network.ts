import { ApiError, browserTransport } from '../api';
import type { TransportResponse } from '../api';
import { UPLOAD_CANCELLED_TEXT, UPLOAD_NETWORK_TEXT } from './upload_texts';

/**
 * The two requests uploads make outside the REST client: a PUT of bytes to a
 * presigned storage address (the web view's own request object, for progress
 * and cancelling) and the form upload (the web view's own fetch).
 */

export interface PutResult {
  status: number;
  etag: string | null;
}

export interface PutOptions {
  headers: Record<string, string>;
  onProgress?: (sentBytes: number) => void;
  signal?: AbortSignal;
}

export interface UploadNetwork {
  putBlob(url: string, body: Blob, options: PutOptions): Promise<PutResult>;
  postForm(url: string, form: FormData, headers: Record<string, string>): Promise<TransportResponse>;
}

export const cancelledError = () => new ApiError(0, UPLOAD_CANCELLED_TEXT);

function xhrPut(url: string, body: Blob, { headers, onProgress, signal }: PutOptions): Promise<PutResult> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) return reject(cancelledError());
    const request = new XMLHttpRequest();
    const onAbort = () => request.abort();
    request.open('PUT', url);
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    request.upload.onprogress = (event) => onProgress?.(event.loaded);
    request.onload = () => {
      signal?.removeEventListener('abort', onAbort);
      resolve({ status: request.status, etag: request.getResponseHeader('etag') });
    };
    request.onerror = () => {
      signal?.removeEventListener('abort', onAbort);
      reject(new ApiError(0, UPLOAD_NETWORK_TEXT));
    };
    request.onabort = () => {
      signal?.removeEventListener('abort', onAbort);
      reject(cancelledError());
    };
    signal?.addEventListener('abort', onAbort);
    request.send(body);
  });
}

const pageNetwork: UploadNetwork = {
  putBlob: xhrPut,
  postForm: (url, form, headers) => browserTransport({ method: 'POST', url, headers, body: form }),
};

let network: UploadNetwork = pageNetwork;

export function uploadNetwork(): UploadNetwork {
  return network;
}

/** Replaces the upload requests (tests); null restores the page's own. */
export function setUploadNetwork(next: UploadNetwork | null): void {
  network = next ?? pageNetwork;
}
