// Application loader: reads the boot manifest, fetches the application's files, checks each against its
// "sha256-" integrity value and only then starts the runtime. A mismatch stops the start with one console
// line naming the file.
(function () {
    "use strict";

    var framework = "_framework/";

    function base64(bytes) {
        var text = "";
        for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return btoa(text);
    }

    function integrityOf(buffer) {
        return crypto.subtle.digest("SHA-256", buffer).then(function (digest) {
            return "sha256-" + base64(new Uint8Array(digest));
        });
    }

    function IntegrityError(name) {
        this.message = "Integrity check failed for " + framework + name + ": its bytes do not match the boot manifest";
    }

    function fetchBytes(url) {
        return fetch(url, { cache: "no-cache" }).then(function (response) {
            if (!response.ok) throw new Error("Failed to load " + url + ": status " + response.status);
            return response.arrayBuffer();
        });
    }

    function fetchChecked(name, integrity) {
        return fetchBytes(framework + name).then(function (buffer) {
            return integrityOf(buffer).then(function (actual) {
                if (actual !== integrity) throw new IntegrityError(name);
                return buffer;
            });
        });
    }

    // Runs the checked script bytes themselves, so nothing unchecked is ever executed.
    function runScript(buffer) {
        return new Promise(function (resolve, reject) {
            var url = URL.createObjectURL(new Blob([buffer], { type: "application/javascript" }));
            var script = document.createElement("script");
            script.type = "application/javascript";
            script.src = url;
            script.onload = function () { URL.revokeObjectURL(url); resolve(); };
            script.onerror = function () { reject(new Error("The application script could not run")); };
            document.body.appendChild(script);
        });
    }

    function start(boot) {
        var runtime = boot.resources.runtime;
        var names = Object.keys(runtime);
        var script = names.filter(function (n) { return /\.js$/.test(n); })[0];
        var module = names.filter(function (n) { return /\.wasm$/.test(n); })[0];
        // The UI framework's runtime links its style sheet and loads its fonts; text is measured only after.
        var ui = window.UiRuntime;
        return Promise.all(names.map(function (name) { return fetchChecked(name, runtime[name]); }))
            .then(function (buffers) {
                var files = {};
                names.forEach(function (name, i) { files[name] = buffers[i]; });
                return Promise.resolve(ui && ui.ready).then(function () { return runScript(files[script]); })
                    .then(function () {
                        var factory = window[boot.entryFactory];
                        if (typeof factory !== "function") throw new Error("The application script defines no " + boot.entryFactory);
                        return factory({ wasmBinary: new Uint8Array(files[module]), arguments: [] });
                    });
            });
    }

    fetchBytes(framework + "boot.json")
        .then(function (buffer) { return JSON.parse(new TextDecoder().decode(buffer)); })
        .then(start)
        .catch(function (error) { console.error(error && error.message ? error.message : String(error)); });
})();
